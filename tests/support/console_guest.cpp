/*
 * Runs a Linux text console in a qemu virtual machine and lets tests work it like a user.
 * Constructing a Guest builds the disk images, chooses KVM or emulation, starts qemu and connects
 * two sockets: QMP, which carries keys, mouse and screen reads, and the agent's, which carries
 * shell commands. Each socket has a buffer that keeps unread input between calls, so requests go
 * out one at a time. The mouse is relative, so the pointer's place is only tracked here, and
 * homeMouse must set it before the first moveTo. The destructor stops qemu.
 */
#include "support/console_guest.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace console {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The visible console in VGA text mode: 80 x 25 cells of character and attribute.
constexpr unsigned kVideoMemory = 0xB8000;
// 25 * 80 * 2 = 4000 bytes; screen() takes a dump of any other size as no screen.
constexpr unsigned kVideoBytes = kRows * kColumns * 2;

// gpm, started with no acceleration and a responsiveness of 100, moves its
// pointer one column per mickey and one row per two.
constexpr int kMickeysPerColumn = 1, kMickeysPerRow = 2;
// A PS/2 packet carries at most 127 mickeys each way; whole rows fit 126.
constexpr int kPacketLimitX = 127, kPacketLimitY = 126;
// qemu's PS/2 queue holds four packets: one every 10 ms keeps it from
// merging a press and its release into no change at all.
constexpr auto kPacketGap = milliseconds(10);
// Two clicks closer than gpm's double-click time are one double click.
constexpr auto kClickGap = milliseconds(250);
constexpr auto kKeyHold = milliseconds(40);
// Must be longer than kKeyHold: 90 - 40 leaves about 50 ms with the key up, so that a repeated
// letter counts as two presses.
constexpr auto kKeyGap = milliseconds(90);

// A file that cannot be opened reads as empty, which the callers rely on while qemu has yet to
// write its log or pid file.
std::string readWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool haveCommand(const std::string& name) {
  return runShellCommand("command -v " + shellWord(name) + " >/dev/null 2>&1").status == 0;
}

// Gives a connected stream socket that the caller must close, or -1 on any failure.
int connectUnix(const fs::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path needs room for its closing zero too: sun_path has 108 bytes on Linux, so 107
  // characters are the most that strcpy may put there.
  if (path.string().size() >= sizeof address.sun_path) return -1;
  std::strcpy(address.sun_path, path.c_str());
  // Close-on-exec keeps the descriptor out of the shell commands started later.
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// A socket may take only part of the bytes, so the loop goes on from `done` until all are out; an
// interrupted write is tried again.
bool writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t count = write(fd, bytes.data() + done, bytes.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    done += static_cast<std::size_t>(count);
  }
  return true;
}

// Appends what `fd` has within `limit`; false on an end or an error.
bool readSome(int fd, std::string& into, milliseconds limit) {
  pollfd in{fd, POLLIN, 0};
  int ready = poll(&in, 1, static_cast<int>(limit.count()));
  // A time-out counts as success with nothing appended, so each caller must watch its own
  // deadline.
  if (ready <= 0) return ready == 0;
  char buffer[65536];
  ssize_t count = read(fd, buffer, sizeof buffer);
  // Zero bytes mean that the other side closed the connection; an interrupted read is no error and
  // may be tried again.
  if (count <= 0) return count < 0 && errno == EINTR;
  into.append(buffer, static_cast<std::size_t>(count));
  return true;
}

// The key qemu's monitor names for a printable ASCII character.
std::string keyName(char c) {
  // The shifted names follow the US keyboard layout, so the guest's console must use that layout
  // for '*' to arrive from shift-8.
  static const std::pair<char, const char*> kNamed[] = {
      {' ', "spc"},         {'.', "dot"},
      {',', "comma"},       {'-', "minus"},
      {'/', "slash"},       {'=', "equal"},
      {';', "semicolon"},   {'_', "shift-minus"},
      {'+', "shift-equal"}, {':', "shift-semicolon"},
      {'*', "shift-8"},     {'?', "shift-slash"},
  };
  for (const auto& [character, name] : kNamed)
    if (c == character) return name;
  if (c >= 'a' && c <= 'z') return std::string(1, c);
  if (c >= 'A' && c <= 'Z') return "shift-" + std::string(1, static_cast<char>(c - 'A' + 'a'));
  if (c >= '0' && c <= '9') return std::string(1, c);
  return "";
}

}  // namespace

std::string rowText(const VgaScreen& screen, int row) {
  std::string text;
  for (const VgaCell& cell : screen[row]) text += static_cast<char>(cell.ch);
  return text;
}

std::string screenText(const VgaScreen& screen) {
  std::string text;
  for (int row = 0; row < kRows; ++row) text += rowText(screen, row) + "\n";
  return text;
}

// Names the first thing missing for a guest on this machine; an empty string means that nothing
// checked here is missing.
std::string whyNoGuest() {
  if (geteuid() != 0) return "not root: the console's guest is built with debootstrap and chroot";
  if (!haveCommand("qemu-system-x86_64"))
    return "qemu-system-x86_64 is not installed (Debian's qemu-system-x86)";
  if (!haveCommand("debootstrap")) return "debootstrap is not installed";
  if (!haveCommand("mke2fs")) return "mke2fs is not installed (Debian's e2fsprogs)";
  if (!std::getenv("MME_SOURCE_DIR")) return "MME_SOURCE_DIR is not set (run through CTest)";
  return "";
}

fs::path guestCache() {
  const char* source = std::getenv("MME_SOURCE_DIR");
  return fs::path(source ? source : ".") / "build-console";
}

// Does not throw when the boot fails: the reason stays in failure_, and the general text is used
// only when no step left a more exact one.
Guest::Guest(const fs::path& cache, const std::vector<fs::path>& payload) {
  if (!boot(cache, payload) && failure_.empty()) failure_ = "the guest did not boot";
}

Guest::~Guest() {
  if (agent_ >= 0) close(agent_);
  // The QMP socket is closed only after this, because stopQemu sends its quit command through it.
  stopQemu(qemu_, qmp_);
  if (qmp_ >= 0) close(qmp_);
}

// Each step needs the one before: the images, then qemu, then QMP, then the agent, and last the
// payload mounted through the agent. The first failure ends the boot.
bool Guest::boot(const fs::path& cache, const std::vector<fs::path>& payload) {
  const char* source = std::getenv("MME_SOURCE_DIR");
  fs::path builder = fs::path(source ? source : ".") / "tests" / "console" / "make_guest.sh";
  // Runs at every boot; afterwards the cache must hold vmlinuz, initrd.img, guest.img and the tree
  // `root` that makePayload looks into.
  CommandResult built =
      runShellCommand(shellWord(builder.string()) + " " + shellWord(cache.string()));
  if (built.status != 0) {
    failure_ = "the guest could not be built: " + built.err;
    return false;
  }
  if (!makePayload(cache, payload)) return false;

  bool kvm = kvmBoots(cache);
  fs::path dir = run_.path();
  // snapshot=on sends the guest's writes to a temporary file, so the cached guest.img stays as
  // built for later runs. The order of the drives matters: the root disk becomes /dev/vda and the
  // payload /dev/vdb.
  std::vector<std::string> arguments = {
      "-accel", kvm ? "kvm" : "tcg,thread=multi", "-m", "1024", "-smp", "2", "-no-reboot", "-nic",
      "none", "-kernel", (cache / "vmlinuz").string(), "-initrd", (cache / "initrd.img").string(),
      // VGA text mode (no modesetting driver takes the screen) whose visible
      // page stays at the start of video memory (no scrolling by moving it).
      "-append", "root=/dev/vda rw console=ttyS0 nomodeset no-scroll quiet", "-drive",
      "file=" + (cache / "guest.img").string() + ",if=virtio,format=raw,snapshot=on", "-drive",
      "file=" + (dir / "payload.img").string() + ",if=virtio,format=raw,readonly=on", "-display",
      "none", "-vga", "std", "-serial", "file:" + (dir / "serial.log").string(), "-qmp",
      "unix:" + (dir / "qmp.sock").string() + ",server=on,wait=off", "-device", "virtio-serial",
      "-chardev", "socket,id=agent,path=" + (dir / "agent.sock").string() + ",server=on,wait=off",
      "-device", "virtserialport,chardev=agent,name=mme.agent"};
  // Taken after the image build and the KVM trial, so bootTime_ covers only qemu's start up to a
  // ready gpm.
  auto start = Clock::now();
  if (!startQemu(arguments, dir / "qemu.pid", qemu_)) return false;
  // One attempt is enough: with -daemonize the qemu command returns only once its sockets are
  // listening.
  qmp_ = connectUnix(dir / "qmp.sock");
  if (qmp_ < 0) {
    failure_ = "qemu's QMP socket does not answer";
    return false;
  }
  // QMP accepts no other command before this one. The greeting that qemu sends first is neither a
  // return nor an error, so qmp() skips it.
  if (qmp("{\"execute\":\"qmp_capabilities\"}").rfind("{\"return\"", 0) != 0) {
    failure_ = "qemu's QMP did not take qmp_capabilities";
    return false;
  }
  if (!connectAgent(std::chrono::seconds(kvm ? 90 : 240))) {
    failure_ = "the guest's agent never answered; the guest's serial log ends:\n" +
               runShellCommand("tail -n 20 " + shellWord((dir / "serial.log").string())).out;
    return false;
  }
  // noload leaves out the ext4 journal, which could not be replayed on a read-only disk. The loop
  // then looks for gpm's socket every 0.1 s and gives up with status 3 after 300 waits, about 30
  // s.
  CommandResult ready =
      run("mkdir -p /mnt/payload && mount -o ro,noload /dev/vdb /mnt/payload && i=0; until [ -S "
          "/dev/gpmctl ]; do i=$((i+1)); "
          "[ $i -gt 300 ] && exit 3; sleep 0.1; done");
  if (ready.status != 0) {
    failure_ = "the guest has no payload or no gpm: " + ready.out;
    return false;
  }
  bootTime_ = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
  return true;
}

// Collects the files and the libraries they need in a staging folder and makes an ext4 image of
// it. Files land side by side under their bare names, so of two with the same name the later one
// wins.
bool Guest::makePayload(const fs::path& cache, const std::vector<fs::path>& payload) {
  fs::path staging = run_.path() / "payload";
  fs::create_directories(staging / "lib");
  std::uintmax_t bytes = 0;
  for (const fs::path& file : payload) {
    std::error_code error;
    fs::copy_file(file, staging / file.filename(), fs::copy_options::overwrite_existing, error);
    if (error) {
      failure_ = "cannot copy " + file.string() + " for the guest: " + error.message();
      return false;
    }
    bytes += fs::file_size(file);
    // The libraries the guest lacks, such as the sanitizers' runtimes.
    std::istringstream libraries(runShellCommand("ldd " + shellWord(file.string())).out);
    std::string line;
    while (std::getline(libraries, line)) {
      std::size_t slash = line.find('/');
      // Lines without a path, such as that of linux-vdso, name nothing to copy. In "libx.so =>
      // /lib/libx.so (0x7f00)" the text from the first slash to the next blank is "/lib/libx.so".
      if (slash == std::string::npos) continue;
      std::string library = line.substr(slash, line.find(' ', slash) - slash);
      // The leading slash must go: joining an absolute path with operator/ would drop cache /
      // "root" and test this machine's own file.
      if (fs::exists(cache / "root" / library.substr(1))) continue;
      fs::copy_file(library, staging / "lib" / fs::path(library).filename(),
                    fs::copy_options::overwrite_existing, error);
      if (error) {
        failure_ = "cannot copy " + library + " for the guest: " + error.message();
        return false;
      }
      bytes += fs::file_size(library);
    }
  }
  // Half as much again plus 16 MiB leaves room for the file system's own data, as mke2fs fails
  // when the tree does not fit. 10 MiB of files give 10240 * 3 / 2 + 16384 = 31744k.
  std::string size = std::to_string(bytes / 1024 * 3 / 2 + 16384) + "k";
  CommandResult made =
      runShellCommand("mke2fs -q -t ext4 -E root_owner=0:0 -d " + shellWord(staging.string()) +
                      " " + shellWord((run_.path() / "payload.img").string()) + " " + size);
  if (made.status != 0) {
    failure_ = "mke2fs could not make the payload disk: " + made.err;
    return false;
  }
  return true;
}

// A guest under this machine's KVM may never get past the kernel's
// decompressor: a short boot that must reach the kernel's first line decides.
bool Guest::kvmBoots(const fs::path& cache) {
  if (access("/dev/kvm", R_OK | W_OK) != 0) {
    accelerator_ = "TCG: /dev/kvm cannot be opened";
    return false;
  }
  fs::path log = run_.path() / "smoke.log";
  pid_t pid = -1;
  // startQemu writes failure_, but a failed trial only means emulation, so the old text is put
  // back afterwards.
  std::string failure = failure_;
  // The trial has no disk, so its kernel ends in a panic; panic=-1 then reboots at once, and
  // -no-reboot makes qemu exit instead. The log file remains to be read.
  bool started = startQemu(
      {"-accel", "kvm", "-m", "256", "-no-reboot", "-nic", "none", "-kernel",
       (cache / "vmlinuz").string(), "-append", "console=ttyS0 earlyprintk=ttyS0 panic=-1",
       "-display", "none", "-serial", "file:" + log.string()},
      run_.path() / "smoke.pid", pid);
  failure_ = failure;
  bool reached = false;
  for (auto deadline = Clock::now() + std::chrono::seconds(8);
       started && !reached && Clock::now() < deadline;) {
    std::this_thread::sleep_for(milliseconds(200));
    reached = readWhole(log).find("Linux version") != std::string::npos;
  }
  stopQemu(pid, -1);
  accelerator_ = reached   ? "KVM"
                 : started ? "TCG: under KVM the kernel never started"
                           : "TCG: qemu cannot start under KVM";
  return reached;
}

// Starts qemu in the background and sets `pid` from the pid file, since the shell command's own
// process is gone by then. An empty or unreadable file gives 0, which counts as a failure.
bool Guest::startQemu(const std::vector<std::string>& arguments, const fs::path& pidFile,
                      pid_t& pid) {
  std::string command = "qemu-system-x86_64";
  for (const std::string& argument : arguments) command += " " + shellWord(argument);
  command += " -daemonize -pidfile " + shellWord(pidFile.string());
  CommandResult started = runShellCommand(command);
  if (started.status != 0) {
    failure_ = "qemu did not start: " + started.err;
    return false;
  }
  pid = static_cast<pid_t>(std::atoi(readWhole(pidFile).c_str()));
  return pid > 0;
}

// Asks qemu to quit, through QMP or, for the trial boot without it, by SIGTERM; after 50 waits of
// 100 ms, about 5 s, it is killed. Setting `pid` to -1 makes a second call do nothing.
void Guest::stopQemu(pid_t& pid, int qmp) {
  if (pid <= 0) return;
  if (qmp >= 0)
    writeAll(qmp, "{\"execute\":\"quit\"}\n");
  else
    kill(pid, SIGTERM);
  for (int i = 0; i < 50 && kill(pid, 0) == 0; ++i) std::this_thread::sleep_for(milliseconds(100));
  if (kill(pid, 0) == 0) kill(pid, SIGKILL);
  pid = -1;
}

// A connected socket proves only that qemu listens, so an answered command decides. Both loops
// share one deadline.
bool Guest::connectAgent(std::chrono::seconds limit) {
  auto deadline = Clock::now() + limit;
  while (agent_ < 0 && Clock::now() < deadline) {
    agent_ = connectUnix(run_.path() / "agent.sock");
    if (agent_ < 0) std::this_thread::sleep_for(milliseconds(200));
  }
  // Pings until one is answered: those sent before the agent started are
  // answered late or not at all, each under its own number.
  while (Clock::now() < deadline) {
    if (run("true", std::chrono::seconds(2)).status == 0) return true;
  }
  return false;
}

// Sends the command under a fresh number and reads until the answer with that number comes. On a
// time-out or a lost connection the result is returned without a status or output from the guest.
CommandResult Guest::run(const std::string& command, std::chrono::seconds limit) {
  CommandResult result;
  if (agent_ < 0) return result;
  int number = nextCommand_++;
  if (!writeAll(agent_, std::to_string(number) + "\t" + command + "\n")) return result;
  auto deadline = Clock::now() + limit;
  for (;;) {
    // Each answer is its output, then its own line "@@END NUMBER STATUS".
    bool first = agentInput_.rfind("@@END ", 0) == 0;
    std::size_t marker = first ? 0 : agentInput_.find("\n@@END ");
    if (marker != std::string::npos) {
      std::size_t line = first ? 0 : marker + 1;
      std::size_t end = agentInput_.find('\n', line);
      // An end line that has arrived only in part stays in the buffer until its newline comes.
      if (end != std::string::npos) {
        int answered = -1, status = -1;
        std::sscanf(agentInput_.c_str() + line, "@@END %d %d", &answered, &status);
        std::string output = agentInput_.substr(0, marker);
        agentInput_.erase(0, end + 1);
        // Another number belongs to an earlier command that ran out of time; its output is
        // dropped, and the buffer is searched again before anything more is read.
        if (answered == number) {
          result.status = status;
          result.out = output;
          return result;
        }
        continue;
      }
    }
    if (Clock::now() >= deadline) return result;
    if (!readSome(agent_, agentInput_, milliseconds(100))) return result;
  }
}

// Fetches the file as hex text, so that bytes which look like an end line cannot confuse run().
// Without -v, od would shorten repeated lines to "*". An empty file and a failed od both give an
// empty vector.
std::vector<std::uint8_t> Guest::fileBytes(const std::string& guestPath) {
  std::vector<std::uint8_t> bytes;
  CommandResult dump = run("od -An -tx1 -v " + shellWord(guestPath));
  if (dump.status != 0) return bytes;
  std::istringstream hex(dump.out);
  unsigned value;
  while (hex >> std::hex >> value) bytes.push_back(static_cast<std::uint8_t>(value));
  return bytes;
}

// Sends one JSON command and returns its answer line, or an empty string when none comes within 10
// s. Events read on the way are dropped.
std::string Guest::qmp(const std::string& command) {
  if (qmp_ < 0 || !writeAll(qmp_, command + "\n")) return "";
  auto deadline = Clock::now() + std::chrono::seconds(10);
  for (;;) {
    // Events come in between; the answer is the first line of a return or an error.
    std::size_t end;
    while ((end = qmpInput_.find('\n')) != std::string::npos) {
      std::string line = qmpInput_.substr(0, end);
      qmpInput_.erase(0, end + 1);
      if (line.rfind("{\"return\"", 0) == 0 || line.rfind("{\"error\"", 0) == 0) return line;
    }
    if (Clock::now() >= deadline || !readSome(qmp_, qmpInput_, milliseconds(200))) return "";
  }
}

// The command line goes into the JSON string as it is, so it must hold no quote or backslash. The
// monitor's own complaints come back as text inside a return, so an answer alone does not prove
// that the command worked.
std::string Guest::monitor(const std::string& commandLine) {
  return qmp("{\"execute\":\"human-monitor-command\",\"arguments\":{\"command-line\":\"" +
             commandLine + "\"}}");
}

VgaScreen Guest::screen() {
  VgaScreen screen{};
  fs::path file = run_.path() / "vga.bin";
  qmp("{\"execute\":\"pmemsave\",\"arguments\":{\"val\":" + std::to_string(kVideoMemory) +
      ",\"size\":" + std::to_string(kVideoBytes) + ",\"filename\":\"" + file.string() + "\"}}");
  std::string bytes = readWhole(file);
  // A dump of the wrong size gives a screen of zero cells rather than a partly filled one.
  if (bytes.size() != kVideoBytes) return screen;
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column) {
      // Each cell is its character, then its attribute: row 1, column 2 is cell 82, at bytes 164
      // and 165.
      std::size_t at = static_cast<std::size_t>(row * kColumns + column) * 2;
      screen[row][column] = {static_cast<std::uint8_t>(bytes[at]),
                             static_cast<std::uint8_t>(bytes[at + 1])};
    }
  return screen;
}

// A negative `row` means any row. The text must fit within one row, and the screen is read at
// least once even with a limit of zero.
bool Guest::waitFor(int row, const std::string& text, milliseconds limit) {
  auto deadline = Clock::now() + limit;
  do {
    VgaScreen now = screen();
    for (int r = 0; r < kRows; ++r)
      if ((row < 0 || r == row) && rowText(now, r).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(milliseconds(50));
  } while (Clock::now() < deadline);
  return false;
}

// Returns once two readings 150 ms apart are equal, or after 100 tries, about 15 s, without saying
// which. The blinking hardware cursor is not in video memory and so does not count as a change.
void Guest::settle() {
  VgaScreen before = screen();
  for (int i = 0; i < 100; ++i) {
    std::this_thread::sleep_for(milliseconds(150));
    VgaScreen now = screen();
    if (now == before) return;
    before = now;
  }
}

bool Guest::screendump(const fs::path& file) {
  std::string answer = qmp("{\"execute\":\"screendump\",\"arguments\":{\"filename\":\"" +
                           file.string() + "\",\"format\":\"png\"}}");
  return answer.rfind("{\"return\"", 0) == 0 && fs::exists(file);
}

// Splits a long way into packets: (200, 10) goes out as (127, 10) and then (73, 0).
bool Guest::sendRelative(int dx, int dy) {
  while (dx != 0 || dy != 0) {
    int stepX = std::max(-kPacketLimitX, std::min(kPacketLimitX, dx));
    int stepY = std::max(-kPacketLimitY, std::min(kPacketLimitY, dy));
    if (monitor("mouse_move " + std::to_string(stepX) + " " + std::to_string(stepY)).empty())
      return false;
    dx -= stepX;
    dy -= stepY;
    std::this_thread::sleep_for(kPacketGap);
  }
  return true;
}

void Guest::homeMouse() {
  // Two whole screens up and to the left, 160 and 100 mickeys, reach the top left corner from
  // anywhere, as gpm stops the pointer at the edges.
  sendRelative(-2 * kColumns * kMickeysPerColumn, -2 * kRows * kMickeysPerRow);
  std::this_thread::sleep_for(milliseconds(500));
  column_ = row_ = 0;
}

void Guest::moveTo(int column, int row) {
  // Kept on the screen because gpm stops there too; a tracked place beyond the edge would put
  // every later move off by the difference.
  column = std::max(0, std::min(kColumns - 1, column));
  row = std::max(0, std::min(kRows - 1, row));
  // From (10, 5) to (40, 12) this sends 30 mickeys across and 14 down.
  sendRelative((column - column_) * kMickeysPerColumn, (row - row_) * kMickeysPerRow);
  column_ = column;
  row_ = row;
}

void Guest::mouseButtons(int buttons) {
  auto now = Clock::now();
  // A new click waits out gpm's double-click time after the last one.
  auto gap = buttons_ == 0 ? kClickGap : kPacketGap;
  if (now - lastButton_ < gap) std::this_thread::sleep_for(gap - (now - lastButton_));
  // The monitor takes the whole set of buttons held, not one change, which is why press and
  // release work on buttons_.
  monitor("mouse_button " + std::to_string(buttons));
  buttons_ = buttons;
  lastButton_ = Clock::now();
}

void Guest::press(Button button) {
  mouseButtons(buttons_ | static_cast<int>(button));
}

void Guest::release(Button button) {
  mouseButtons(buttons_ & ~static_cast<int>(button));
}

void Guest::click(int column, int row, Button button) {
  moveTo(column, row);
  press(button);
  release(button);
}

// The second press comes while the first button is held, so it waits only kPacketGap, not the
// double-click time, and the two overlap.
void Guest::bothButtons(int column, int row) {
  moveTo(column, row);
  press(Button::Left);
  press(Button::Right);
  release(Button::Left);
  release(Button::Right);
}

void Guest::sendKey(const std::string& name) {
  monitor("sendkey " + name + " " + std::to_string(kKeyHold.count()));
  std::this_thread::sleep_for(kKeyGap);
}

// Every character must be one that keyName knows.
void Guest::type(const std::string& text) {
  for (char c : text) sendKey(keyName(c));
}

}  // namespace console
