#pragma once
// A program started by a test with its standard input and output on pipes: lines written to
// it, lines read from it. Linux: fork and exec; Windows: CreateProcessW with the arguments
// quoted as the C run-time parses them. The child is ended (SIGKILL, TerminateProcess) and
// waited for when the object goes, unless it ended before.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace iw::overlay::testing {

class ChildProcess {
public:
    ChildProcess(const std::filesystem::path& program, const std::vector<std::u16string>& arguments);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return started_; }
    bool writeLine(const std::string& line);
    // The next line without its end ("\r\n" or "\n"); none at the end of the output.
    std::optional<std::string> readLine();
    // Ends the child at once, as a crash would, and waits for it.
    void kill();
    // Waits for the child's end; its exit code.
    int wait();

private:
    bool started_ = false;
    bool ended_ = false;
    std::string buffered_;
#ifdef _WIN32
    void* process_ = nullptr;
    void* input_ = nullptr;
    void* output_ = nullptr;
#else
    int pid_ = -1;
    int input_ = -1;
    int output_ = -1;
#endif
};

// Runs the program to its end; its output's lines.
std::vector<std::string> RunForLines(const std::filesystem::path& program, const std::vector<std::u16string>& arguments);

}  // namespace iw::overlay::testing
