#include "platform/terminal/terminal_backend.h"
#include "shell/shell.h"

int main() {
  platform::configureDrivesFromEnvironment();
  std::unique_ptr<platform::Backend> terminal = makeTerminalBackend();
  platform::setBackend(terminal.get());
  runEditor();
  platform::setBackend(nullptr);
  return 0;
}
