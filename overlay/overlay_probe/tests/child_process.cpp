/*
 * Starts a program with pipes as its standard input and output and exchanges lines with it,
 * through Win32 calls on Windows and fork and exec elsewhere. The constructor reports failure only
 * through started_, so callers check started() before they write, read or wait. readLine() serves
 * lines out of buffered_ and refills it from the output pipe. kill() ends in wait(), which sets
 * ended_, and the destructor reads that flag to decide whether the child must still be ended.
 */
#include "child_process.h"

#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace iw::overlay::testing {

#ifdef _WIN32
namespace {

// One argument as CommandLineToArgvW and the C run-time read it back: quoted, a quote and the
// backslashes before a quote (or the closing quote) escaped.
std::wstring quoted(const std::wstring& argument) {
    std::wstring text = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t unit : argument) {
        if (unit == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are held back until the next unit shows their meaning. One before a quote
        // becomes 1 * 2 + 1 = 3, then the quote; one before a letter stays one.
        text.append(unit == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        text.push_back(unit);
    }
    text.append(backslashes * 2, L'\\');
    text.push_back(L'"');
    return text;
}

}  // namespace

ChildProcess::ChildProcess(const std::filesystem::path& program, const std::vector<std::u16string>& arguments) {
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE childInput = nullptr;
    HANDLE childOutput = nullptr;
    HANDLE input = nullptr;
    HANDLE output = nullptr;
    if (!CreatePipe(&childInput, &input, &inheritable, 0)) return;
    if (!CreatePipe(&output, &childOutput, &inheritable, 0)) {
        CloseHandle(childInput);
        CloseHandle(input);
        return;
    }
    // The parent's ends must not be inherited: a child holding the write end of its own input
    // would never see that input end.
    SetHandleInformation(input, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(output, HANDLE_FLAG_INHERIT, 0);
    std::wstring commandLine = quoted(program.wstring());
    for (const std::u16string& argument : arguments) {
        commandLine += L" " + quoted(std::wstring(argument.begin(), argument.end()));
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = childInput;
    startup.hStdOutput = childOutput;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION made{};
    // Handle inheritance has to be on for the pipe ends to reach the child, and the command line
    // is passed as data() because CreateProcessW may write into it.
    started_ = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                              &made) != 0;
    // Without closing these copies the parent would itself keep the output pipe open for writing,
    // and readLine() would wait forever after the child's end.
    CloseHandle(childInput);
    CloseHandle(childOutput);
    input_ = input;
    output_ = output;
    if (!started_) return;
    CloseHandle(made.hThread);
    process_ = made.hProcess;
}

ChildProcess::~ChildProcess() {
    if (started_ && !ended_) kill();
    if (input_ != nullptr) CloseHandle(input_);
    if (output_ != nullptr) CloseHandle(output_);
    if (process_ != nullptr) CloseHandle(process_);
}

bool ChildProcess::writeLine(const std::string& line) {
    const std::string text = line + "\n";
    DWORD written = 0;
    return WriteFile(input_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) && written == text.size();
}

std::optional<std::string> ChildProcess::readLine() {
    for (;;) {
        // One read can bring several lines or part of one, so the buffer is searched before the
        // pipe is read again.
        if (const std::size_t end = buffered_.find('\n'); end != std::string::npos) {
            std::string line = buffered_.substr(0, end);
            buffered_.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return line;
        }
        char chunk[4096];
        DWORD read = 0;
        if (!ReadFile(output_, chunk, sizeof chunk, &read, nullptr) || read == 0) {
            if (buffered_.empty()) return std::nullopt;
            // A last line without a newline is still handed out; the exchange empties the buffer,
            // so the following call returns none.
            return std::exchange(buffered_, {});
        }
        buffered_.append(chunk, read);
    }
}

void ChildProcess::kill() {
    if (!started_ || ended_) return;
    TerminateProcess(process_, 9);
    wait();
}

int ChildProcess::wait() {
    WaitForSingleObject(process_, INFINITE);
    ended_ = true;
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return static_cast<int>(code);
}
#else
ChildProcess::ChildProcess(const std::filesystem::path& program, const std::vector<std::u16string>& arguments) {
    std::vector<std::string> texts = {program.string()};
    for (const std::u16string& argument : arguments) texts.push_back(std::filesystem::path(argument).string());
    std::vector<char*> argv;
    // The pointers lead into texts, so they are taken only after the last push_back, which could
    // have moved the strings.
    for (std::string& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);
    int toChild[2];
    int fromChild[2];
    // With O_CLOEXEC the pipe ends close at exec, while the copies dup2 makes do not carry the
    // flag and stay open as standard input and output.
    if (pipe2(toChild, O_CLOEXEC) != 0) return;
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        for (const int end : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) close(end);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stream buffers copied
        // from the parent. The parent still sees started() as true, then an empty output and exit
        // code 127.
        _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    input_ = toChild[1];
    output_ = fromChild[0];
    started_ = pid_ > 0;
}

ChildProcess::~ChildProcess() {
    if (started_ && !ended_) kill();
    if (input_ >= 0) close(input_);
    if (output_ >= 0) close(output_);
}

bool ChildProcess::writeLine(const std::string& line) {
    const std::string text = line + "\n";
    return write(input_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

std::optional<std::string> ChildProcess::readLine() {
    for (;;) {
        if (const std::size_t end = buffered_.find('\n'); end != std::string::npos) {
            std::string line = buffered_.substr(0, end);
            buffered_.erase(0, end + 1);
            return line;
        }
        char chunk[4096];
        const ssize_t read = ::read(output_, chunk, sizeof chunk);
        if (read <= 0) {
            if (buffered_.empty()) return std::nullopt;
            return std::exchange(buffered_, {});
        }
        buffered_.append(chunk, static_cast<std::size_t>(read));
    }
}

void ChildProcess::kill() {
    if (!started_ || ended_) return;
    ::kill(pid_, SIGKILL);
    wait();
}

int ChildProcess::wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    // The process id is free for reuse once waited for, so this flag also keeps kill() and the
    // destructor from signalling it again.
    ended_ = true;
    // A child ended by a signal, as after kill(), has no exit code and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
#endif

// The output is read to its end before the wait, because a child blocked on a full pipe would
// never exit. The child's input stays open meanwhile, so the program must not wait for its end. A
// program that does not start gives no lines, as does one that prints nothing.
std::vector<std::string> RunForLines(const std::filesystem::path& program, const std::vector<std::u16string>& arguments) {
    ChildProcess child(program, arguments);
    std::vector<std::string> lines;
    if (!child.started()) return lines;
    while (std::optional<std::string> line = child.readLine()) lines.push_back(std::move(*line));
    child.wait();
    return lines;
}

}  // namespace iw::overlay::testing
