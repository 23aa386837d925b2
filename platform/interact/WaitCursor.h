#pragma once
// Wait cursors shown while a long action runs. The guard sets the cursor for
// the whole program and restores the previous one when it goes out of scope,
// on every path (return, exception); guards nest.

#include <Qt>

class TWaitCursor {
public:
    explicit TWaitCursor(Qt::CursorShape shape = Qt::WaitCursor);
    ~TWaitCursor();
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;

    // Gives the previous cursor back now (before a message box, for instance);
    // the destructor then does nothing.
    void Restore();

private:
    bool fActive = true;
};

// The cursor shown while the database works through a long table operation.
class TSQLWaitCursor : public TWaitCursor {
public:
    TSQLWaitCursor() : TWaitCursor(Qt::BusyCursor) {}
};
