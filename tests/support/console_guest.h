// A Linux guest booted under qemu to its text console (VGA text mode, 80 x 25)
// with gpm, driven as a user at the PC would: the mouse and the keyboard are
// qemu's PS/2 devices, the screen is read back from video memory at 0xB8000,
// and commands run in the guest through a small agent on a virtio port.
#pragma once

#include <sys/types.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/scratch_folder.h"
#include "support/shell_command.h"

namespace console {

constexpr int kRows = 25, kColumns = 80;

// One cell of video memory: the code page 437 character and its attribute.
struct VgaCell {
  std::uint8_t ch = 0, attr = 0;
  bool operator==(const VgaCell&) const = default;
};
using VgaScreen = std::array<std::array<VgaCell, kColumns>, kRows>;

// The row's characters, as code page 437 bytes.
std::string rowText(const VgaScreen& screen, int row);
std::string screenText(const VgaScreen& screen);

// Why no guest can be booted here; empty when one can.  A guest needs root
// (debootstrap), qemu-system-x86_64 and the guest builder's tools.
std::string whyNoGuest();

// The folder that keeps the built guest between runs: build-console/ beside
// the build folders, so that both legs of the test command share one guest.
std::filesystem::path guestCache();

// PS/2 mouse buttons as qemu's monitor numbers them.
enum class Button { Left = 1, Right = 2, Middle = 4 };

class Guest {
 public:
  // Builds the guest in `cache` unless it is there, then boots it with the
  // files in `payload` (read-only at /mnt/payload in the guest, and each
  // shared library that the programs among them need and the guest lacks in
  // its lib/), and waits for the agent.  `failure()` says what went wrong.
  Guest(const std::filesystem::path& cache, const std::vector<std::filesystem::path>& payload);
  ~Guest();
  Guest(const Guest&) = delete;
  Guest& operator=(const Guest&) = delete;

  bool booted() const { return failure_.empty(); }
  const std::string& failure() const { return failure_; }
  // How the guest ran: "KVM", or "TCG" and why.
  const std::string& accelerator() const { return accelerator_; }
  std::chrono::milliseconds bootTime() const { return bootTime_; }

  // Runs a shell command in the guest, as root; output holds standard error too.
  CommandResult run(const std::string& command,
                    std::chrono::seconds limit = std::chrono::seconds(60));
  std::vector<std::uint8_t> fileBytes(const std::string& guestPath);

  VgaScreen screen();
  // Waits until `text` shows on `row` (any row when -1).
  bool waitFor(int row, const std::string& text,
               std::chrono::milliseconds limit = std::chrono::seconds(20));
  // Waits until the screen has stayed the same for a moment.
  void settle();
  // The screen as qemu shows it, as a PNG picture.
  bool screendump(const std::filesystem::path& file);

  // The pointer: sent once far past the top-left corner, it stands at (0, 0);
  // from then on the guest's pointer is where the moves sent add up to.
  void homeMouse();
  void moveTo(int column, int row);
  void press(Button button);
  void release(Button button);
  void click(int column, int row, Button button = Button::Left);
  void bothButtons(int column, int row);  // left and right together, then both up
  int pointerColumn() const { return column_; }
  int pointerRow() const { return row_; }

  // A key as qemu's monitor names it ("f5", "alt-x", "ret", "ctrl-c").
  void sendKey(const std::string& name);
  // Printable ASCII, one key at a time.
  void type(const std::string& text);

 private:
  bool boot(const std::filesystem::path& cache, const std::vector<std::filesystem::path>& payload);
  bool makePayload(const std::filesystem::path& cache,
                   const std::vector<std::filesystem::path>& payload);
  bool kvmBoots(const std::filesystem::path& cache);
  bool startQemu(const std::vector<std::string>& arguments, const std::filesystem::path& pidFile,
                 pid_t& pid);
  void stopQemu(pid_t& pid, int qmp);
  bool connectAgent(std::chrono::seconds limit);
  std::string qmp(const std::string& command);
  std::string monitor(const std::string& commandLine);
  void mouseButtons(int buttons);
  bool sendRelative(int dx, int dy);

  ScratchFolder run_{"mme-console"};
  std::string failure_;
  std::string accelerator_;
  std::chrono::milliseconds bootTime_{0};
  pid_t qemu_ = -1;
  int qmp_ = -1;
  int agent_ = -1;
  std::string qmpInput_;    // read from QMP and not yet taken (the greeting, events)
  std::string agentInput_;  // read from the agent and not yet taken
  int nextCommand_ = 1;
  int column_ = 0, row_ = 0;
  int buttons_ = 0;
  std::chrono::steady_clock::time_point lastButton_{};
};

}  // namespace console
