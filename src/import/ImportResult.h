#pragma once
// What became of one imported file; kept in FOUNDED.FB2 and ERRORS.FB2.
enum ImportResult {
    irAdded = 0,
    irBadArchive = 1,
    irXmlError = 2,
    irParseError = 3,
    irDuplicate = 4,
    irDatabaseError = 5,
    irReady = 6,
    irUpdated = 7,
};
