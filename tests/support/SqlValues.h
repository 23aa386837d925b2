#pragma once
// Reading back what a statement finds, for checks on what landed in a table.
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class TDatabase;

// The first column of the first row (invalid when there is none); the named
// parameters of the statement take the values of `params`.
QVariant SqlValue(TDatabase& db, const QString& sql, const QVariantMap& params = {});
// The first column of every row, as text ("" for NULL).
QStringList SqlColumn(TDatabase& db, const QString& sql, const QVariantMap& params = {});
