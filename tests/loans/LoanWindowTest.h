#pragma once

// The fixture of the loan window's tests: the real window opened on an
// empty profile list (its first question, "Add Loan Profile", cancelled),
// the appearance watch stopped so that only a test ticks it, the main
// window's tape, and the store the profiles are read back from.

#include "LoanControls.h"
#include "WindowTestKit.h"
#include "app/App.h"
#include "loans/Window_Loans.h"
#include "loans/profiles/LoanStore.h"
#include "mainwindow/shell/Window_Main.h"
#include "mainwindow/tape/TapeList.h"

#include <QCoreApplication>
#include <QEvent>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <optional>

class LoanWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        tape = WindowTestKit::control<TapeList>(&Window_Main::instance(), "Listbox_Tape");
        openWindow();
        ASSERT_EQ(dialogs->dialogsShown, QStringList{"Add Loan Profile"});
        dialogs->dialogsShown.clear();
        w->LoanEnabled(true);
    }

    void TearDown() override
    {
        if (Window_Loans* open = Window_Loans::existing())
            open->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WindowTest::TearDown();
    }

    // Opens (or brings forward) the window, active, with its appearance
    // watch stopped.
    void openWindow()
    {
        w = &Window_Loans::instance();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        WindowTestKit::control<QTimer>(w, "Timer_Main")->stop();
    }

    // A new, empty profile stored, the list filled again and the profile
    // selected alone, which loads it (and calculates it silently); the next
    // Calculate saves into it.
    qint64 addSelectedProfile(const QString& name)
    {
        qint64 id = 0;
        EXPECT_TRUE(store.add(name, id));
        w->DisplayList();
        for (int i = 0; i < WindowTestKit::control<QListWidget>(w, "Listbox_LoanNames")->count(); ++i)
            if (LoanControls::profileId(w, i) == id)
                WindowTestKit::control<QListWidget>(w, "Listbox_LoanNames")
                    ->setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
        EXPECT_EQ(LoanControls::selectedProfileIds(w), QList<qint64>{id});
        return id;
    }

    // The profile as stored.
    LoanProfile stored(qint64 id)
    {
        std::optional<LoanProfile> profile;
        EXPECT_TRUE(store.load(id, profile));
        return profile.value_or(LoanProfile{});
    }

    Window_Loans* w = nullptr;
    TapeList* tape = nullptr;
    LoanStore store{App::instance().DB};
};
