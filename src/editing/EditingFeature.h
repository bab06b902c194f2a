#pragma once
// Book editing in the main window: the book-information dialog with its pickers, made at start-up,
// and the book commands "Edit book information..." and "Delete book...".
class TFrmMain;

// Registers the feature with the main window; call before the window is made.
void InstallEditing();

// The commands, on the current book of the active page (run by their menu items).
void EditBookInfo(TFrmMain &window);
void DeleteBook(TFrmMain &window);
