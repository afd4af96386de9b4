// The file selector "Get Menu Data Files": the .KMT files of the current
// drive, ten at a time, with a drive box to change the drive; and the DOS
// services for drives and directory searches that the file Parts use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editors/editor_state.h"
#include "platform/platform.h"
#include "ui/screen.h"

// Returns 0 with `chosenFile` set, or -1 when the user left without a choice
// (or a drive change found no files).
int selectMenuFile();
// Rebuilds `files` for the current drive; -1 on failure.
int scanMenuFiles();
// Confines the pointer to the window; Redraw also draws the drive letter and
// the visible files.
enum class FileListDraw { ConfineOnly, Redraw };
void showFileList(FileListDraw draw);
// 0 when left with a left click, -1 with a right click; the current drive is
// then the one last pointed at.
int chooseDrive();
void freeFileList();

// DOS services.  selectDrive fails for a drive whose folder is missing, also
// when that drive is current.
int selectDrive(int drive);
int findFirst(platform::FindData& transferArea, const char* pattern, int attributes);
int findNext(platform::FindData& transferArea);
