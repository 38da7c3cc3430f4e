// The loan window's profile panel: its controls, the list's rows and IDs,
// filling the list and its selection, the lock, and the Add, Rename,
// Remove and Import/Export keys.

#include "loans/LoanProfilePanel.h"

#include "app/App.h"
#include "controls/BoundedTextDelegate.h"
#include "controls/ControlMaker.h"
#include "controls/ZQ_CalcButton.h"
#include "loans/LoanKey.h"
#include "loans/LoanPictures.h"
#include "loans/profiles/LoanExchange.h"
#include "loans/profiles/LoanProfileActions.h"
#include "loans/profiles/LoanStore.h"
#include "loans/profiles/Window_AddLoanProfile.h"
#include "loans/profiles/Window_RenameLoanProfile.h"

#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QSet>
#include <QSignalBlocker>

#include <algorithm>

namespace {

LoanStore loanStore() { return LoanStore(App::instance().DB); }

constexpr int T = EdgeLocks::LockTop;
constexpr int R = EdgeLocks::LockRight;
constexpr int B = EdgeLocks::LockBottom;

}   // namespace

LoanProfilePanel::LoanProfilePanel(QWidget* window, ControlMaker& make) : QObject(window), mWindow(window)
{
    Listbox_LoanNames = make.control<QListWidget>(window, "Listbox_LoanNames", {388, 83, 172, 299});
    make.lock(Listbox_LoanNames, T | R | B);
    Listbox_LoanNames->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Listbox_LoanNames->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Listbox_LoanNames->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Listbox_LoanNames->setAttribute(Qt::WA_MacShowFocusRect, false);
    // Names come from files too: whatever they hold, one row is as high as
    // another, and only the start of a name is measured and drawn.
    Listbox_LoanNames->setUniformItemSizes(true);
    Listbox_LoanNames->setItemDelegate(new BoundedTextDelegate(Listbox_LoanNames));
    connect(Listbox_LoanNames, &QListWidget::itemSelectionChanged, this, &LoanProfilePanel::Listbox_LoanNames_Change);

    Label8 = make.label(window, "Label8", {388, 61, 108, 20}, QStringLiteral("Loan Name"));
    make.lock(Label8, T | R);
    Label8->setTextInteractionFlags(Qt::NoTextInteraction);
    ControlLooks::setTextColor(Label8, ControlLooks::rgb(0x000000));

    ZQ_CalcButton_Add =
        LoanKey::make(make, window, "ZQ_CalcButton_Add", {388, 397, 28, 28}, R | B, QStringLiteral("Add new loan"));
    ZQ_CalcButton_Rename = LoanKey::make(make, window, "ZQ_CalcButton_Rename", {420, 397, 28, 28}, R | B,
                                         QStringLiteral("Rename this loan"));
    ZQ_CalcButton_Remove = LoanKey::make(make, window, "ZQ_CalcButton_Remove", {452, 397, 28, 28}, R | B,
                                         QStringLiteral("Delete selected loan(s)"));
    ZQ_CalcButton_BackupRestore = LoanKey::make(make, window, "ZQ_CalcButton_BackupRestore", {532, 397, 28, 28}, R | B,
                                                QStringLiteral("Import/Export loans"));
    connect(ZQ_CalcButton_Add, &ZQ_CalcButton::Click, this, &LoanProfilePanel::ZQ_CalcButton_Add_Click);
    connect(ZQ_CalcButton_Rename, &ZQ_CalcButton::Click, this, &LoanProfilePanel::ZQ_CalcButton_Rename_Click);
    connect(ZQ_CalcButton_Remove, &ZQ_CalcButton::Click, this, &LoanProfilePanel::ZQ_CalcButton_Remove_Click);
    connect(ZQ_CalcButton_BackupRestore, &ZQ_CalcButton::Click, this,
            &LoanProfilePanel::ZQ_CalcButton_BackupRestore_Click);
    const std::pair<ZQ_CalcButton*, QPixmap (*)(qreal)> pictures[] = {
        {ZQ_CalcButton_Add, &LoanPictures::addKey},
        {ZQ_CalcButton_Rename, &LoanPictures::renameKey},
        {ZQ_CalcButton_Remove, &LoanPictures::removeKey},
        {ZQ_CalcButton_BackupRestore, &LoanPictures::backupRestoreKey},
    };
    for (const auto& [key, picture] : pictures)
        connect(key, &ZQ_CalcButton::Paint, this,
                [key = key, picture = picture](QPainter& g) { LoanKey::paintPicture(key, g, picture); });
}

void LoanProfilePanel::Open()
{
    for (ZQ_CalcButton* k :
         {ZQ_CalcButton_Add, ZQ_CalcButton_Rename, ZQ_CalcButton_Remove, ZQ_CalcButton_BackupRestore})
        k->Event_Open();
    DisplayList();
}

void LoanProfilePanel::setEditKeysEnabled(bool b)
{
    ZQ_CalcButton_Rename->setEnabled(b);
    ZQ_CalcButton_Remove->setEnabled(b);
}

// ---- Rows and IDs ----

QList<int> LoanProfilePanel::selectedRows() const
{
    // Read from the selection's ranges: asking each row whether it is
    // selected searches the whole selection once per row.
    QList<int> rows;
    const QItemSelection selection = Listbox_LoanNames->selectionModel()->selection();
    for (const QItemSelectionRange& range : selection)
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows << row;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

QList<qint64> LoanProfilePanel::selectedProfileIds() const
{
    QList<qint64> ids;
    for (const int row : selectedRows())
        ids << profileId(row);
    return ids;
}

int LoanProfilePanel::currentProfileRow() const
{
    const QList<int> rows = selectedRows();
    return rows.isEmpty() ? -1 : rows.first();
}

qint64 LoanProfilePanel::profileId(int row) const
{
    const QListWidgetItem* item = Listbox_LoanNames->item(row);
    return item ? item->data(Qt::UserRole).toLongLong() : 0;
}

// ---- Filling the list and its selection ----

void LoanProfilePanel::DisplayList()
{
    LoanStore store = loanStore();
    QList<LoanStore::Entry> entries;
    // A failed read keeps what the list shows.
    if (!LoanProfileActions::reported(store.list(entries), mWindow))
        return;
    {
        // The rows go with the old list and nothing follows from that: the
        // selection of the new first row below is the one change the window
        // takes up.  Told of the emptying, the list would put the old
        // selection back first.
        const QSignalBlocker quiet(Listbox_LoanNames);
        Listbox_LoanNames->clear();
        mLastSelection.clear();
        for (const LoanStore::Entry& entry : std::as_const(entries)) {
            auto* item = new QListWidgetItem(entry.name);
            item->setData(Qt::UserRole, entry.id);
            Listbox_LoanNames->addItem(item);
        }
    }
    if (Listbox_LoanNames->count() > 0)
        Listbox_LoanNames->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
}

bool LoanProfilePanel::keepSelection(const QList<int>& rows)
{
    if (!rows.isEmpty() || Listbox_LoanNames->count() == 0 || mLastSelection.isEmpty())
        return false;
    // The rows are put back as they were, in one change of the selection
    // (a run of rows as one range); the profile they show is still the one
    // loaded, so nothing follows from it.
    const QSet<qint64> kept(mLastSelection.cbegin(), mLastSelection.cend());
    const QAbstractItemModel* model = Listbox_LoanNames->model();
    QItemSelection selection;
    int runStart = -1;
    const int count = Listbox_LoanNames->count();
    for (int i = 0; i <= count; ++i) {
        const bool selected = i < count && kept.contains(profileId(i));
        if (selected && runStart < 0)
            runStart = i;
        if (!selected && runStart >= 0) {
            selection.select(model->index(runStart, 0), model->index(i - 1, 0));
            runStart = -1;
        }
    }
    if (selection.isEmpty())
        return false;
    const QSignalBlocker quiet(Listbox_LoanNames);
    Listbox_LoanNames->selectionModel()->select(selection, QItemSelectionModel::Select);
    return true;
}

void LoanProfilePanel::Listbox_LoanNames_Change()
{
    const QList<int> rows = selectedRows();
    if (keepSelection(rows))
        return;
    mLastSelection = selectedProfileIds();
    if (rows.isEmpty())
        return;
    if (rows.size() == 1) {
        emit profileChosen(profileId(rows.first()));
        return;
    }
    emit severalChosen();
    ZQ_CalcButton_Remove->setEnabled(true);
}

// ---- The lock ----

void LoanProfilePanel::storeLock(bool locked)
{
    const QList<int> rows = selectedRows();
    if (rows.size() != 1)
        return;
    LoanStore store = loanStore();
    LoanProfileActions::storeLock(store, profileId(rows.first()), locked, mWindow);
}

// ---- Add, Rename and Remove ----

void LoanProfilePanel::ZQ_CalcButton_Add_Click() { ShowAddLoanProfile(); }

void LoanProfilePanel::ShowAddLoanProfile()
{
    LoanStore store = loanStore();
    const std::optional<LoanStore::Entry> added = Window_AddLoanProfile::Ask(store, mWindow);
    if (!added)
        return;
    auto* item = new QListWidgetItem(added->name);
    item->setData(Qt::UserRole, added->id);
    Listbox_LoanNames->addItem(item);
    // The new row alone is selected, which loads it.
    Listbox_LoanNames->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
    Listbox_LoanNames->sortItems(Qt::AscendingOrder);
    // A Shift-click extends a selection from where the list view last
    // selected a row itself, which the selection above does not move: the
    // view selects the new row once more (it stays selected alone), so that
    // a Shift-click extends from it as from a clicked row.  The view reads
    // the keys held for that; with one held, the old start stays.
    if (QGuiApplication::keyboardModifiers() == Qt::NoModifier)
        Listbox_LoanNames->setCurrentIndex(Listbox_LoanNames->model()->index(Listbox_LoanNames->row(item), 0));
    Listbox_LoanNames->scrollToItem(item);
    emit profileAdded();
}

void LoanProfilePanel::ZQ_CalcButton_Rename_Click()
{
    const int row = currentProfileRow();
    if (row < 0)
        return;
    QListWidgetItem* item = Listbox_LoanNames->item(row);
    LoanStore store = loanStore();
    const std::optional<QString> name = Window_RenameLoanProfile::Ask(store, profileId(row), item->text(), mWindow);
    if (!name)
        return;
    item->setText(*name);
    Listbox_LoanNames->sortItems(Qt::AscendingOrder);
    Listbox_LoanNames->scrollToItem(item);
}

void LoanProfilePanel::ZQ_CalcButton_Remove_Click()
{
    LoanStore store = loanStore();
    if (!LoanProfileActions::confirmAndRemove(store, selectedProfileIds(), mWindow))
        return;
    mLastSelection.clear();
    Listbox_LoanNames->clear();
    emit profilesRemoved();
    DisplayList();
}

// ---- Import and export ----

void LoanProfilePanel::ZQ_CalcButton_BackupRestore_Click()
{
    const QPoint below = ZQ_CalcButton_BackupRestore->mapToGlobal(QPoint(0, ZQ_CalcButton_BackupRestore->height()));
    LoanStore store(App::instance().DB);
    switch (LoanExchange::chooseCommand(below)) {
    case LoanExchange::Command::Export: LoanExchange::exportProfiles(store, selectedProfileIds(), mWindow); break;
    case LoanExchange::Command::Import: LoanExchange::importProfiles(store, mWindow, [this] { DisplayList(); }); break;
    case LoanExchange::Command::None: break;
    }
}
