#pragma once
// The folder of the document the program has open: for the competition
// programs the open match's folder. The data core installs the provider when
// it opens its match; the layers that must not know what a match is read it
// here (the print layer puts a job without a printer into its "Export"
// folder).

#include <QString>
#include <functional>
#include <optional>

namespace rtl {

// std::nullopt when nothing is open.
using TOpenFolderProvider = std::function<std::optional<QString>()>;
// An empty provider: nothing is ever open.
void SetOpenFolderProvider(TOpenFolderProvider provider);
std::optional<QString> OpenFolder();

} // namespace rtl
