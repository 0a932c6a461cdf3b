#pragma once
// Runs the game's binaries as a player or a script would, for the tests that check their command
// lines: what they print and how they exit.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace sktest {

struct CommandResult {
    int code = -1;      // exit status; -1 when the command did not exit normally
    std::string out;    // what it wrote to standard output (and whatever the command redirects there)
};

// Runs `command` through the shell and waits for it.
inline CommandResult RunCommand(const std::string& command) {
    CommandResult r;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    while (size_t n = std::fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    const int status = ::pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The integer a `--dump-save` listing holds for `key` ("" when absent).
inline std::string SavedInt(const std::string& dump, const std::string& key) {
    const std::string prefix = key + "\tint\t";
    for (size_t at = 0; (at = dump.find(prefix, at)) != std::string::npos; at += prefix.size())
        if (at == 0 || dump[at - 1] == '\n')
            return dump.substr(at + prefix.size(), dump.find('\n', at) - at - prefix.size());
    return "";
}

}  // namespace sktest
