// Runs saved inputs through the fuzz target without libFuzzer, so the corpus
// and every kept crasher are replayed as an ordinary test in every build.
// Arguments are files or folders (walked recursively).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

bool Replay(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", file.string().c_str());
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    size_t replayed = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path root = argv[i];
        std::error_code error;
        if (std::filesystem::is_regular_file(root, error)) {
            if (!Replay(root))
                return 1;
            ++replayed;
            continue;
        }
        if (!std::filesystem::is_directory(root, error)) {
            std::fprintf(stderr, "no such file or folder: %s\n", argv[i]);
            return 1;
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error)) {
            if (!entry.is_regular_file())
                continue;
            if (!Replay(entry.path()))
                return 1;
            ++replayed;
        }
        if (error) {
            std::fprintf(stderr, "cannot walk %s\n", argv[i]);
            return 1;
        }
    }
    // An empty run would pass whatever the decoder does.
    if (replayed == 0) {
        std::fprintf(stderr, "no inputs to replay\n");
        return 1;
    }
    std::printf("%zu inputs replayed, all loaded or refused as the file says\n", replayed);
    return 0;
}
