#pragma once
// A widget or action of a window by its object name, for tests that drive windows as a user does.
#include <QObject>
#include <QString>

#include <stdexcept>
#include <string>

// The descendant of the window with this object name; a missing one fails the test, naming it.
template <class T>
T *child(QObject *window, const char *name)
{
    T *found = window->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        throw std::runtime_error(std::string("no child ") + name);
    return found;
}
