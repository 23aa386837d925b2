#pragma once
// A match for the club and shooter window tests: the temporary match of the
// scoring tests with its database opened as the program opens it (list
// queries and their filters), a few clubs and shooters, and a helper that
// acts on a modal window as soon as it is up.
#include "tests/support/core/TemporaryMatch.h"

#include "core/model/unit_Wedstrijd.h"
#include "core/scoring/unit_Schutter.h"

#include "core/store/unitdm_basis.h"
#include "platform/db/DbQuery.h"

#include "core/store/unit_Naw.h"
#include "core/store/unit_Ver.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>

class AdminMatchTest : public TemporaryMatchTest {
protected:
    void SetUp() override {
        TemporaryMatchTest::SetUp();
        ASSERT_TRUE(dmBasis->OpenDatabase());
    }

    void AddClub(const QString& code, const QString& name, const QString& place, const QString& secretary = {}) {
        TVer v;
        v.Clear();
        v.SetVerCode(code);
        v.SetVerNaam(name);
        v.SetVerPlaats(place);
        v.SetSecNaam(secretary);
        v.SaveToTable(QString(), false);
    }

    struct Shooter {
        QString lic, disc, naam, achternaam, verCode;
        int serie = 0, baan = 0;
        QString klPers = "NB";
    };
    void AddShooter(const Shooter& s) {
        TNaw n;
        n.Clear();
        n.SetLicentie(s.lic);
        n.SetDiscipline(s.disc);
        n.SetNaam(s.naam);
        n.SetAchterNaam(s.achternaam);
        n.SetVerCode(TBaseSchutter::KeyForm(s.verCode));
        n.SetSerieNr(s.serie);
        n.SetBaanNr(s.baan);
        n.SetKlPers(s.klPers);
        n.SaveToTable(QString(), QString(), false);
    }

    // The rows of a statement, each row's columns joined by "|".
    QStringList Rows(const QString& sql, const QVariantMap& params = {}) {
        TQuery q;
        q.SetDatabase(dmBasis->Database1);
        q.SetSQL(QStringList{sql});
        for (auto it = params.begin(); it != params.end(); ++it) q.ParamByName(it.key()).SetValue(it.value());
        q.Open();
        QStringList rows;
        for (q.First(); !q.Eof(); q.Next()) {
            QStringList cols;
            for (int i = 0; i < q.FieldCount(); ++i) cols << q.Fields(i).AsString();
            rows << cols.join("|");
        }
        return rows;
    }
};

// Runs `act` on the next modal window of type T as soon as it is up (once).
template <class T> void WhenModal(std::function<void(T&)> act) {
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        auto* form = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!form) return;
        poll->stop();
        poll->deleteLater();
        act(*form);
    });
    poll->start();
}

template <class W> W* Find(QWidget& form, const char* name) {
    W* w = form.findChild<W*>(name);
    if (!w) ADD_FAILURE() << "no control " << name;
    return w;
}
