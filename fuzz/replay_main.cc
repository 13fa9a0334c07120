//------------------------------------------------------------------------------
//  replay_main.cc
//
//  The driver of a fuzz target in builds without libFuzzer: runs the
//  target once on each file named on the command line (a folder stands
//  for the files in it), so the seed corpus and saved crash inputs replay
//  under the sanitizers of the ordinary test build. Each input is named
//  on stderr before it runs. Every line printed is bounded (linebound.h).
//------------------------------------------------------------------------------
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "fuzz/linebound.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int
main(int argc, char** argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    LineBound::Attach();
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; i++)
    {
        std::filesystem::path p(argv[i]);
        if (std::filesystem::is_directory(p))
        {
            for (const auto& e : std::filesystem::directory_iterator(p))
                if (e.is_regular_file()) files.push_back(e.path());
        }
        else
        {
            files.push_back(p);
        }
    }
    for (const auto& f : files)
    {
        std::ifstream in(f, std::ios::binary);
        if (!in)
        {
            fprintf(stderr, "cannot read %s\n", f.c_str());
            return 1;
        }
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // an input that ends the run is the last one named
        fprintf(stderr, "replaying %s\n", f.c_str());
        LLVMFuzzerTestOneInput((const uint8_t*)bytes.data(), bytes.size());
    }
    printf("%zu inputs replayed\n", files.size());
    return 0;
}
