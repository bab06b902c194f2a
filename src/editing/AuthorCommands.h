#pragma once
// The author commands of the main window: the author-details dialog ("Edit author info", also the
// double click on an author), "Delete author", the synonyms dialog ("Edit synonyms...", Tools
// "Author synonyms") and linking an author onto another ("Add as synonym..."), with their dialogs
// made at start-up.
class TFrmMain;

// Registers the feature with the main window; call before the window is made.
void InstallAuthorEditing();

// The commands, on the current author of the Authors page (run by their menu items).
void EditAuthorInfo(TFrmMain &window);
void DeleteAuthor(TFrmMain &window);
void EditSynonyms(TFrmMain &window);
void ShowAuthorSynonyms(TFrmMain &window);
void AddAsSynonym(TFrmMain &window);
