/*
 * Holds one process-wide provider in a function-local static; a later install replaces the earlier
 * one, and OpenFolder caches no answer.
 */
#include "platform/rtl/OpenFolder.h"

#include <utility>

namespace rtl {

namespace {
TOpenFolderProvider& Provider()
{
    static TOpenFolderProvider provider;
    return provider;
}
} // namespace

void SetOpenFolderProvider(TOpenFolderProvider provider) { Provider() = std::move(provider); }

std::optional<QString> OpenFolder()
{
    const TOpenFolderProvider& provider = Provider();
    return provider ? provider() : std::nullopt;
}

} // namespace rtl
