#pragma once
// Plumbing shared by the Firebird classes: the master interface, the provider, status objects
// and the turning of the engine's errors into fb::Error.
#include "platform/fb/Error.h"

#include <firebird/Interface.h>

namespace fb::detail {

Firebird::IMaster *master();
Firebird::IUtil *util();
// The client's dispatcher; the DPB's provider list decides between the embedded engine and a server.
Firebird::IProvider *dispatcher();

// An Error with all lines of the engine's status vector and its SQL and ISC codes.
Error errorFromStatus(Firebird::IStatus *status);

// Runs engine calls with a throwing status: body gets a ThrowStatusWrapper*, and whatever the
// engine reports leaves as fb::Error.
template <typename Body>
decltype(auto) call(Body &&body)
{
    struct Owned
    {
        Firebird::IStatus *status = master()->getStatus();
        ~Owned() { status->dispose(); }
    } owned;
    Firebird::ThrowStatusWrapper wrapper(owned.status);
    try {
        return body(&wrapper);
    } catch (const Firebird::FbException &e) {
        throw errorFromStatus(e.getStatus());
    }
}

// For clean-up in destructors, which must not throw: returns false when the engine refused.
template <typename Body>
bool tryCall(Body &&body) noexcept
{
    Firebird::IStatus *status = master()->getStatus();
    Firebird::CheckStatusWrapper wrapper(status);
    body(&wrapper);
    const bool ok = !(wrapper.getState() & Firebird::IStatus::STATE_ERRORS);
    status->dispose();
    return ok;
}

} // namespace fb::detail
