// What the tqdb benchmarks share: tqdb run in-process, a fresh database
// directory, the wall clock, the median of the turns, the run itself.
#pragma once
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/db.h"
#include "tools/tqdb.h"

namespace tqdbbench {

[[noreturn]] inline void die(const char* what)
{
    std::fprintf(stderr, "bench: %s: %d %s\n", what, engine::status_word, engine::last_message());
    std::exit(1);
}

inline double now()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

inline int run_tqdb(std::vector<std::string> args)
{
    args.insert(args.begin(), "tqdb");
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    FILE* out = std::fopen("/dev/null", "w");
    int rc = tqdb_run(static_cast<int>(args.size()), argv.data(), out, stderr);
    std::fclose(out);
    return rc;
}

// A fresh directory, made DBFPATH, with database `name` made by tqdb init.
struct Dir {
    std::string path;
    explicit Dir(const char* name)
    {
        char tmpl[] = "/tmp/tq_bench_tqdb_XXXXXX";
        if (!::mkdtemp(tmpl))
            die("mkdtemp");
        path = tmpl;
        ::setenv("DBFPATH", path.c_str(), 1);
        if (run_tqdb({"init", name}) != 0)
            die("init");
    }
    ~Dir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

inline std::string temp_file()
{
    char tmpl[] = "/tmp/tq_bench_file_XXXXXX";
    int fd = ::mkstemp(tmpl);
    if (fd < 0)
        die("mkstemp");
    ::close(fd);
    return tmpl;
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The dictionary registered, then the benchmarks asked for on the command line.
inline void run_benchmarks(int16_t (*register_dictionary)(), int* argc, char** argv)
{
    if (register_dictionary())
        die("dictionary");
    benchmark::Initialize(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

}  // namespace tqdbbench
