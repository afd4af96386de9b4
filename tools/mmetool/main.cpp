// mmetool: compiles, decompiles, lists and checks the menu files of the editor
// from the command line, with the editor's own readers, writers and layout pass.
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "document/compiled_decompile.h"
#include "document/compiled_reader.h"
#include "document/pending_file.h"
#include "document/text_file.h"
#include "listing_text.h"
#include "listings.h"
#include "menu_documents.h"
#include "platform/platform.h"

namespace {

constexpr int kExitSound = 0, kExitBadFile = 1, kExitUsage = 2;
constexpr const char* kVersion = "mmetool 1.0, for the menu files of Mouse Menu Editor 1.30\n";

constexpr const char* kProgramHelp =
    "Usage: mmetool COMMAND [ARGUMENT]...\n"
    "Compile, decompile, list and check the menu files of the Mouse Menu Editor.\n"
    "\n"
    "Commands:\n"
    "  compile NAME.KMT [OUT.KMU]   write the compiled menu file of a menu data text file\n"
    "  decompile [--force] NAME.KMU [OUT.KMT]\n"
    "                               write a menu data text file that compiles to NAME.KMU\n"
    "  show NAME.KMT                list the document of a menu data text file\n"
    "  dump NAME.KMU                decode a compiled menu file block by block\n"
    "  check FILE...                check .KMT and .KMU files\n"
    "\n"
    "Options:\n"
    "  --help       show this text; 'mmetool COMMAND --help' describes a command\n"
    "  --version    show the version\n"
    "\n"
    "Listings go to standard output, problems to standard error as\n"
    "'FILE: byte OFFSET: problem'.  Exit status: 0 success, 1 a bad or unreadable\n"
    "file or a file not written, 2 a usage error.\n";

// The options a command was given.
struct CommandOptions {
  bool force = false;  // --force: replace an output file that exists
};

struct Command {
  const char* name;
  int minArguments, maxArguments;  // maxArguments -1: any number
  bool takesForce;
  const char* help;
  int (*run)(const std::vector<std::string>& arguments, const CommandOptions& options);
};

// The first error that a flush of standard output met.
int outputError = 0;

// Writes out what standard output holds; false once any of it was lost.
bool flushOutput() {
  if (std::fflush(stdout) != 0 && outputError == 0) outputError = errno;
  return outputError == 0 && !std::ferror(stdout);
}

void problemLine(const std::string& file, long offset, const std::string& text) {
  std::fprintf(stderr, "%s: byte %ld: %s\n", file.c_str(), offset, text.c_str());
}

// What a check finds that is no problem for the driver: only no save writes it.
void noteLine(const std::string& file, long offset, const std::string& text) {
  std::fprintf(stderr, "%s: byte %ld: note: %s\n", file.c_str(), offset, text.c_str());
}

void fileError(const std::string& file, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", file.c_str(), text.c_str());
}

int usageError(const std::string& text) {
  std::fprintf(stderr, "mmetool: %s\nTry 'mmetool --help'.\n", text.c_str());
  return kExitUsage;
}

bool readInput(const std::string& path, FileBytes& bytes) {
  std::string error;
  if (readFileBytes(path, bytes, error)) return true;
  fileError(path, "cannot read: " + error);
  return false;
}

// Reads and loads a menu data text file as File, Load does: the document with
// what the load took otherwise than the file has it, or nothing (reported)
// when it cannot.
std::optional<TextFileRead> loadInput(const std::string& path) {
  FileBytes bytes;
  if (!readInput(path, bytes)) return std::nullopt;
  TextFileResult loaded = parseTextFile(bytes.data(), bytes.size());
  if (loaded.ok()) return std::move(loaded.value());
  problemLine(path, static_cast<long>(loaded.problem().offset), loaded.problem().text);
  return std::nullopt;
}

// Reports the notes of a load, each a problem of the file: what the editor
// drops, and what no save writes.  True when there are none.
bool reportNotes(const std::string& path, const TextFileNotes& notes) {
  for (const TextFileProblem& note : notes)
    problemLine(path, static_cast<long>(note.offset), note.text);
  return notes.empty();
}

bool endsWithNoCase(const std::string& text, const char* ending) {
  std::size_t length = std::strlen(ending);
  return text.size() >= length && strcasecmp(text.c_str() + text.size() - length, ending) == 0;
}

std::string lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The file beside `input` with the extension `to` in place of `from`:
// NAME.KMT gives NAME.KMU, and name.kmt gives name.kmu.
std::string siblingName(const std::string& input, const std::string& from, const std::string& to) {
  std::filesystem::path path(input);
  bool lower = path.extension().string() == lowered(from);
  return path.replace_extension(lower ? lowered(to) : to).string();
}

// The name under which a save finds the DOS name `name` in `folder`: an
// existing file spelt in any case, as the editor finds it; empty when there
// is none.
std::string existingSpelling(const std::string& folder, const std::string& name) {
  constexpr int kDriveC = 2;
  platform::machine.drives.directory[kDriveC] = folder.empty() ? "." : folder;
  platform::machine.drives.current = kDriveC;
  std::filesystem::path found = platform::hostPath(name);
  std::error_code error;
  if (!std::filesystem::exists(std::filesystem::symlink_status(found, error))) return "";
  return found.filename().string();
}

// The output a command writes when none is named: siblingName, spelt as an
// existing file of that DOS name beside it is spelt, so that the output
// replaces it as a save of the editor would.
std::string defaultOutput(const std::string& input, const std::string& from,
                          const std::string& to) {
  std::filesystem::path sibling = siblingName(input, from, to);
  std::string name = sibling.filename().string();
  if (!platform::isValidDosName(name)) return sibling.string();
  std::string existing = existingSpelling(sibling.parent_path().string(), name);
  return existing.empty() ? sibling.string() : sibling.replace_filename(existing).string();
}

// Whether a regular file, or a link to one, stands at `path`: what --force
// replaces.
bool replaceableFile(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// What stands at `path` that no output can replace and that the opening of a
// file would misname: a device, or a link to nothing.  Empty for anything
// else, whose opening says what is wrong.
std::string irreplaceable(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::file_status status = fs::symlink_status(path, error);
  if (status.type() == fs::file_type::symlink) {
    status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found)
      return "is a link to " + fs::read_symlink(path, error).string() + ", which does not exist";
  }
  if (status.type() == fs::file_type::character || status.type() == fs::file_type::block)
    return "is a device, not a file";
  return "";
}

// False (reported) when nothing can be written at `output`.
bool outputPossible(const std::string& output) {
  std::string why = irreplaceable(output);
  if (why.empty()) return true;
  fileError(output, why);
  return false;
}

int runCompile(const std::vector<std::string>& arguments, const CommandOptions&) {
  const std::string& input = arguments[0];
  std::string output = arguments.size() > 1 ? arguments[1] : defaultOutput(input, ".KMT", ".KMU");
  if (output == input || namesOneFile(input, output))
    return usageError("the compiled file would replace " + input + " itself");
  std::optional<TextFileRead> loaded = loadInput(input);
  if (!loaded || !reportNotes(input, loaded->notes)) return kExitBadFile;
  const MenuData& document = loaded->document;
  // The document's own faults name the input; the writing names the output.
  FileBytes image;
  std::string reason;
  if (compileDocument(document, image, reason) != 0) {
    fileError(input, reason);
    return kExitBadFile;
  }
  if (!outputPossible(output)) return kExitBadFile;
  if (writeImageToFile(image, output, reason) != 0) {
    fileError(output, reason);
    return kExitBadFile;
  }
  std::printf("%s: compiled to %s\n", input.c_str(), output.c_str());
  return kExitSound;
}

int runDecompile(const std::vector<std::string>& arguments, const CommandOptions& options) {
  const std::string& input = arguments[0];
  std::string output = arguments.size() > 1 ? arguments[1] : defaultOutput(input, ".KMU", ".KMT");
  if (output == input || namesOneFile(input, output))
    return usageError("the text file would replace " + input + " itself");
  if (!outputPossible(output)) return kExitBadFile;
  // Anything else that stands there is refused by the writing, with --force too.
  if (!options.force && replaceableFile(output)) {
    fileError(output, "exists; --force replaces it");
    return kExitBadFile;
  }
  FileBytes bytes;
  if (!readInput(input, bytes)) return kExitBadFile;
  DecompileResult result = decompileCompiledFile(bytes.data(), bytes.size());
  if (!result.ok()) {
    for (const CompiledProblem& problem : result.problem().problems)
      problemLine(input, problem.offset, problem.text);
    return kExitBadFile;
  }
  std::string reason;
  if (writeTextToFile(result.value(), output, reason) != 0) {
    fileError(output, reason);
    return kExitBadFile;
  }
  std::printf("%s: decompiled to %s\n", input.c_str(), output.c_str());
  return kExitSound;
}

int runShow(const std::vector<std::string>& arguments, const CommandOptions&) {
  // show lists the document as the editor holds it, notes and all
  std::optional<TextFileRead> loaded = loadInput(arguments[0]);
  if (!loaded) return kExitBadFile;
  std::fputs(showListing(loaded->document, arguments[0]).c_str(), stdout);
  return kExitSound;
}

// Reports the problems of a decoded image; true when there are none.
bool reportProblems(const std::string& file, const CompiledImage& image) {
  for (const CompiledProblem& problem : image.problems)
    problemLine(file, problem.offset, problem.text);
  return image.problems.empty();
}

int runDump(const std::vector<std::string>& arguments, const CommandOptions&) {
  const std::string& input = arguments[0];
  FileBytes bytes;
  if (!readInput(input, bytes)) return kExitBadFile;
  CompiledImage image = readCompiledImage(bytes.data(), bytes.size());
  std::fputs(dumpListing(image, input).c_str(), stdout);
  flushOutput();  // the listing comes before the problems where both streams meet
  return reportProblems(input, image) ? kExitSound : kExitBadFile;
}

// A text file is sound when the editor loads it as the file has it and can
// save it, and what the save writes decodes without a problem.
bool checkTextFile(const std::string& path) {
  std::optional<TextFileRead> loaded = loadInput(path);
  if (!loaded) return false;
  bool sound = reportNotes(path, loaded->notes);
  // The load noted a global sensitivity that breaks its rule; a save refuses it.
  if (invalidGlobalSensitivity(loaded->document.mouseState) >= 0) return false;
  FileBytes image;
  std::string reason;
  if (compileDocument(loaded->document, image, reason) != 0) {
    fileError(path, "the editor cannot save it: " + reason);
    return false;
  }
  CompiledImage saved = readCompiledImage(image.data(), image.size());
  for (const CompiledProblem& problem : saved.problems)
    fileError(path, printed("byte %ld of the compiled file a save writes: ", problem.offset) +
                        problem.text);
  return sound && saved.problems.empty();
}

// A compiled file is sound when the driver meets no problem in it.  What only
// keeps decompile from rebuilding it is a note.
bool checkCompiledFile(const std::string& path) {
  FileBytes bytes;
  if (!readInput(path, bytes)) return false;
  if (!reportProblems(path, readCompiledImage(bytes.data(), bytes.size()))) return false;
  DecompileResult rebuilt = decompileCompiledFile(bytes.data(), bytes.size());
  if (!rebuilt.ok()) {
    for (const CompiledProblem& problem : rebuilt.problem().problems)
      noteLine(path, problem.offset, problem.text);
  }
  return true;
}

int runCheck(const std::vector<std::string>& arguments, const CommandOptions&) {
  for (const std::string& path : arguments) {
    if (!endsWithNoCase(path, ".KMT") && !endsWithNoCase(path, ".KMU"))
      return usageError("check takes .KMT and .KMU files, not " + path);
  }
  int status = kExitSound;
  for (const std::string& path : arguments) {
    bool sound = endsWithNoCase(path, ".KMT") ? checkTextFile(path) : checkCompiledFile(path);
    if (sound) {
      std::printf("%s: sound\n", path.c_str());
    } else {
      status = kExitBadFile;
    }
  }
  return status;
}

const Command kCommands[] = {
    {"compile", 1, 2, false,
     "Usage: mmetool compile NAME.KMT [OUT.KMU]\n"
     "Read a menu data text file with the editor's reader and write the compiled\n"
     "menu file that loading it in the editor and saving would write, byte for byte.\n"
     "OUT.KMU defaults to NAME.KMU beside the text file, spelt as a file of that DOS\n"
     "name there is spelt (Z.KMT gives z.kmu beside z.kmu), as a save replaces it.\n"
     "The file is written into a temporary file and moved over OUT.KMU only when\n"
     "complete.  A text file that check refuses is refused with the same lines and\n"
     "nothing is written; a document too large to save names its part that is.\n",
     runCompile},
    {"decompile", 1, 2, true,
     "Usage: mmetool decompile [--force] NAME.KMU [OUT.KMT]\n"
     "Rebuild the document of a compiled menu file and write it as a menu data text\n"
     "file that the editor loads; compiling that file gives NAME.KMU again, byte for\n"
     "byte.  OUT.KMT defaults to NAME.KMT beside the compiled file, spelt as a file\n"
     "of that DOS name there is spelt.  The file is written into a temporary file and\n"
     "moved into place only when complete, never over NAME.KMU; a file that exists\n"
     "there is replaced only with --force.\n"
     "\n"
     "The compiled file holds the mouse actions, the menus with their box images,\n"
     "the options and the macros' keys, but no macro titles.  Those are invented:\n"
     "each of the first four macros is \"Up\", \"Down\", \"Left\" or \"Right\" when it\n"
     "holds the cursor key a new document gives it; every other macro is named\n"
     "after its keys (\"[F2]^PGUP\"), up to the first key that has no name or would\n"
     "pass 25 characters and without blanks at its ends, or \"Macro N\" after its\n"
     "place when that gives no name or one that is taken, and \"Macro N (2)\",\n"
     "\"Macro N (3)\" ... when \"Macro N\" is taken too.  Menu and option titles are\n"
     "read from the box images, where blanks at a title's ends look like the box's\n"
     "own: each comes back as the shortest title that draws the same line.  When no\n"
     "title read fills its box, the first that is empty or shows a blank at an end,\n"
     "else the menu's own title, takes the box's whole width.\n"
     "\n"
     "A file that no save writes is refused with one line per problem on standard\n"
     "error, 'NAME.KMU: byte OFFSET: problem', and nothing is written: the problems\n"
     "and notes of check, that is blocks out of the order a save writes them, a slot\n"
     "or follow action at an option's keys where a macro belongs, a title holding a\n"
     "TAB, a key sequence of more than 2048 keys, no macro, or a part of the file\n"
     "too large to save.\n",
     runDecompile},
    {"show", 1, 1, false,
     "Usage: mmetool show NAME.KMT\n"
     "List a menu data text file as the editor holds it: the pre-defined mouse\n"
     "actions and sensitivities, the macros with their keys by name, the menus with\n"
     "their place and attribute, and each option's keys, follow action and own\n"
     "mouse state.  Titles are in double quotes, with \\\" and \\\\ as in key runs.\n",
     runShow},
    {"dump", 1, 1, false,
     "Usage: mmetool dump NAME.KMU\n"
     "Decode a compiled menu file: the header's slots, every menu block with its box\n"
     "image, option, mouse state and key block, with the offset of every word and\n"
     "what it points at.  Problems (offsets that point at no block of the right kind,\n"
     "blocks that run off the end, bytes that no block covers, a menu off the screen,\n"
     "a file past the 65535 bytes that 16-bit offsets reach) go to standard error;\n"
     "the exit status is then 1.\n",
     runDump},
    {"check", 1, -1, false,
     "Usage: mmetool check FILE...\n"
     "Check menu files without listing them.  A .KMU file must pass the checks of\n"
     "dump: each problem there is one the driver would meet.  What the driver takes\n"
     "but no save writes, which decompile refuses, is a note, 'FILE: byte OFFSET:\n"
     "note: ...', and leaves the file sound.  A .KMT file must load in the editor as\n"
     "it is written and save: a reference that the load reads as EMPTY (a record past\n"
     "the end of its list, a menu in a move slot, a kind other than 0, 1 and 2, NO\n"
     "CHANGE as a follow action) and a global sensitivity of 0, which no save writes,\n"
     "are problems at their bytes, and its compiled image must stay within the\n"
     "editor's limits and pass the checks of a .KMU file.  Prints 'FILE: sound' for\n"
     "each sound file and one line per problem on standard error; the exit status\n"
     "is 0 when every file is sound and 1 otherwise.\n",
     runCheck},
};

const Command* findCommand(const std::string& name) {
  for (const Command& command : kCommands) {
    if (name == command.name) return &command;
  }
  return nullptr;
}

bool isHelp(const std::string& argument) {
  return argument == "--help" || argument == "-h";
}

int runCommand(const Command& command, const std::vector<std::string>& words) {
  std::vector<std::string> arguments;
  CommandOptions options;
  bool optionsEnded = false;
  for (const std::string& word : words) {
    if (!optionsEnded && word == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && command.takesForce && word == "--force") {
      options.force = true;
    } else if (!optionsEnded && isHelp(word)) {
      std::fputs(command.help, stdout);
      return kExitSound;
    } else if (!optionsEnded && word.size() > 1 && word[0] == '-') {
      return usageError("unknown option " + word + " for " + command.name);
    } else {
      arguments.push_back(word);
    }
  }
  int count = static_cast<int>(arguments.size());
  if (count < command.minArguments)
    return usageError(std::string(command.name) + " needs a file name");
  if (command.maxArguments >= 0 && count > command.maxArguments)
    return usageError(std::string("too many arguments for ") + command.name);
  return command.run(arguments, options);
}

int runWords(const std::vector<std::string>& words) {
  if (words.empty()) return usageError("no command given");
  const std::string& first = words[0];
  if (isHelp(first)) {
    const Command* command = words.size() > 1 ? findCommand(words[1]) : nullptr;
    std::fputs(command ? command->help : kProgramHelp, stdout);
    return kExitSound;
  }
  if (first == "--version") {
    std::fputs(kVersion, stdout);
    return kExitSound;
  }
  const Command* command = findCommand(first);
  if (!command) return usageError("unknown command " + first);
  return runCommand(*command, std::vector<std::string>(words.begin() + 1, words.end()));
}

// What goes to standard output is part of the result, so a listing, a help
// text or a message that did not all reach it fails the run.
int finishOutput(int status) {
  if (flushOutput()) return status;
  std::fprintf(stderr, "mmetool: cannot write to standard output: %s\n",
               std::strerror(outputError != 0 ? outputError : EIO));
  return status == kExitSound ? kExitBadFile : status;
}

}  // namespace

int main(int argc, char** argv) {
  // A write past the file-size limit is to fail as on a full disk, with the
  // old file kept and the temporary removed, not end the program.
  std::signal(SIGXFSZ, SIG_IGN);
  return finishOutput(runWords(std::vector<std::string>(argv + 1, argv + argc)));
}
