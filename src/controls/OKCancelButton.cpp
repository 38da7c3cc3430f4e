#include "controls/OKCancelButton.h"

#include <QKeySequence>
#include <QShortcut>

OKCancelButton::OKCancelButton(QWidget* parent)
    : QWidget(parent), LeftButton(new QPushButton(this)), RightButton(new QPushButton(this))
{
    resize(190, 42);
    setFocusPolicy(Qt::NoFocus);
    LeftButton->setObjectName(QStringLiteral("LeftButton"));
    RightButton->setObjectName(QStringLiteral("RightButton"));
    LeftButton->setGeometry(10, 10, 80, 22);
    RightButton->setGeometry(100, 10, 80, 22);
    setTabOrder(LeftButton, RightButton);
    connect(RightButton, &QPushButton::clicked, this, &OKCancelButton::Action);
    connect(LeftButton, &QPushButton::clicked, this, &OKCancelButton::CancelAction);

    // Escape means Cancel in whatever window holds the pair (a dialog would
    // otherwise reject itself without asking the pair).  Return reaches OK as
    // the dialog's default button.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, LeftButton, &QPushButton::click);
    applyRoles();
}

void OKCancelButton::setActionButtonText(const QString& s)
{
    mActionButtonText = s;
    RightButton->setText(s);
}

void OKCancelButton::setCancelButtonText(const QString& s)
{
    mCancelButtonText = s;
    LeftButton->setText(s);
}

void OKCancelButton::Event_Open()
{
    emit Open();
    applyRoles();
}

void OKCancelButton::applyRoles()
{
    LeftButton->setText(mCancelButtonText);
    RightButton->setText(mActionButtonText);
    // Only OK answers Return, even while Cancel has the focus.
    LeftButton->setAutoDefault(false);
    LeftButton->setDefault(false);
    RightButton->setAutoDefault(false);
    RightButton->setDefault(true);
}
