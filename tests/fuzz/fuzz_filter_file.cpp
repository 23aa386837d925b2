// The shooter filter file (.zqf): the load, then everything the filter window
// does with what loaded (the criteria list, the statement lines with their
// values, a save and a load again). A loaded criterion names only the
// selectable fields: anything else reaching the statement is a finding.
#include "admin/unit_Filter.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>

namespace {

bool Selectable(const TQXFilterTable& table, const TQXFilterItem& item) {
    for (const TFilterField& f : FilterFields())
        if (f.TableName == table.TableName && f.AliasName == table.AliasName && f.FieldName == item.FieldName)
            return FilterValueFits(f, item.Value);
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString name = fuzz::InputFile(data, size, QStringLiteral(".zqf"));
    TQXFilterList list;
    try {
        LoadFilterFile(list, name);
    } catch (const EReadError&) {
        // a damaged file keeps what was read before the damage: that must hold as well
    } catch (const Exception&) {
        return 0;
    }
    for (int i = 0; i < list.Count(); ++i)
        for (int j = 0; j < list.Tables(i)->Count(); ++j)
            if (!Selectable(*list.Tables(i), *list.Tables(i)->Items(j)))
                std::abort();
    try {
        CriteriaDisplayLines(list);
        BuildFilterSQL(list);
        const QString again = name + QStringLiteral(".zqf");
        SaveFilterFile(list, again);
        TQXFilterList reread;
        LoadFilterFile(reread, again);
        if (CriteriaDisplayLines(reread) != CriteriaDisplayLines(list))
            std::abort();
    } catch (const Exception&) {
        // showing, building or saving what loaded raises nothing
        std::abort();
    }
    return 0;
}
