/*
 * Lets the app tests run the real program through the shell and get back its exit status and both
 * output streams as text.
 */
#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>

namespace app::testing {

struct Result {
    // Stays -1 when the pipe cannot be opened, and is -1 after an end by signal.
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the fireline program with arguments and collects its output and exit status.
inline Result RunProgram(const std::string& arguments, const std::filesystem::path& scratch)
{
    // popen hands back standard output alone, so errors go through a file, read once pclose has
    // waited for the end.
    const auto errFile = scratch / "stderr.txt";
    const std::string command = std::string(FIRELINE_PROGRAM) + " " + arguments + " 2>" + errFile.string();
    Result result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    while (std::size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe)) result.out.append(buffer.data(), read);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(errFile);
    std::stringstream text;
    text << err.rdbuf();
    result.err = text.str();
    return result;
}

} // namespace app::testing
