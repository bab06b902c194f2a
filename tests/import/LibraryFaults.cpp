/*
 * Installs statements into a test library that make a chosen import step fail.
 */
#include "LibraryFaults.h"

#include "platform/fb/Database.h"

void failGenreSfHumor(fb::Database &library)
{
    // SET TERM switches the terminator to ^, so the trigger body's semicolons stay inside one
    // statement.
    library.executeScript(
        "CREATE EXCEPTION TEST_REFUSED 'refused by the test';\n"
        "SET TERM ^ ;\n"
        "CREATE TRIGGER TEST_REFUSE_GENRE FOR BOOK_GENRE BEFORE INSERT AS\n"
        "BEGIN\n"
        "  IF (NEW.GENREID = 'sf_humor') THEN EXCEPTION TEST_REFUSED;\n"
        "END^\n"
        "SET TERM ; ^\n");
}
