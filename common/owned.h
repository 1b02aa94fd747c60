#pragma once

// One owner type for every kind of handle: a std::unique_ptr whose deleter
// is the handle's own release function. The byte block the picture's parts
// share is named here; other handles are named beside the code that uses
// them, with the same template.

#include <cstdint>
#include <cstdlib>
#include <memory>

template <auto Release>
struct ReleaseWith {
    template <typename T>
    void operator()(T* handle) const
    {
        Release(handle);
    }
};

// T is what the handle points at; Release the function that lets it go.
template <typename T, auto Release>
using Owned = std::unique_ptr<T, ReleaseWith<Release>>;

inline void FreeBlock(void* block)
{
    std::free(block);
}

// A byte block from malloc.
using OwnedBlock = Owned<uint8_t, FreeBlock>;

// Allocates `bytes` bytes (contents not initialised); null on failure.
inline OwnedBlock AllocateBlock(size_t bytes)
{
    return OwnedBlock(static_cast<uint8_t*>(std::malloc(bytes)));
}
