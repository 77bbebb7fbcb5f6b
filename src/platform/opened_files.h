// The names of the files a run reads, kept on request (opened_files.cpp): a web page's
// packager runs the title with the replay program's --opened to learn which files the
// page's first download must hold.
#pragma once

// From now on, notes the name of every regular file opened for reading (each once, in
// the order first opened, at most 4096).
void StartNotingOpenedFiles();
// Called by the file system's every open for reading that succeeded; notes the name
// when the run notes them.
void NoteOpenedFile(const char* path);
// Writes the names noted so far to path, one a line; false when it cannot.
bool WriteOpenedFiles(const char* path);
