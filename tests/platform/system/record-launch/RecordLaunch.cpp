// A stand-in for a desktop application in the system services' tests: started as
// `record-launch PIPE ARGUMENT...`, it writes its arguments, blank-separated, as one line into
// the named pipe PIPE, so that the test learns what the desktop launched.
#include <fcntl.h>
#include <unistd.h>

#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        return 2;
    }
    std::string line;
    for (int i = 2; i < argc; ++i) {
        line += i > 2 ? " " : "";
        line += argv[i];
    }
    line += '\n';
    const int pipe = ::open(argv[1], O_WRONLY);
    if (pipe < 0) {
        return 1;
    }
    // One write of less than PIPE_BUF bytes reaches the reader whole.
    const bool written =
        ::write(pipe, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::close(pipe);
    return written ? 0 : 1;
}
