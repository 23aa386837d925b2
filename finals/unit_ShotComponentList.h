#pragma once
// The lane fields of the finals window, found by their names: shot fields
// "edShot<shot>Shooter<lane>", tie-break fields "edEqual<n>Shooter<lane>",
// "edPreTotalShooter<lane>", and the labels "stSubTotalShooter<lane>" and
// "stTotalShooter<lane>".

#include "platform/rtl/Exceptions.h"

#include <QHash>
#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

class EShotComponentListError : public Exception {
public:
    using Exception::Exception;
};

class TShotComponentList {
public:
    // Registers every lane field below the window by name.
    void Register(QWidget* form);
    void Clear();

    QLineEdit* Shot(int shot, int lane) const;
    QLineEdit* Equal(int number, int lane) const;
    QLineEdit* PreTotal(int lane) const;
    QLabel* SubTotal(int lane) const;
    QLabel* Total(int lane) const;

    // From a control's name (any case): lane and shot, 0 and 0 when the name
    // is no registered field of that kind.
    void ShotOf(const QString& name, int& lane, int& shot) const;
    void EqualOf(const QString& name, int& lane, int& number) const;

private:
    QHash<QString, QWidget*> fControls;   // by lower-case name
};
