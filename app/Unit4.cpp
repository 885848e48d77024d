/*
 * Builds the configuration dialog from its form and keeps a settings value in step with the form's
 * controls. The constructor sets up the form, orders the Tab key, copies the controls' starting
 * state into m_settings and then shows the first page. From then on signals do the work: a radio
 * button, an edit or the check box writes its own field, and a change of tab swaps the visible
 * panel. Nothing is gathered when OK is clicked, since the fields are already up to date by then.
 */
#include "app/Unit4.h"
#include "ui_Unit4.h"

#include "app/FormLook.h"

#include <QCheckBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadioButton>

#include <array>
#include <limits>
#include <utility>
#include <vector>

namespace {

constexpr QSize kClientSize(366, 298);

// The OK button's green tick.
QIcon tickIcon()
{
    // A new pixmap's contents are undefined, so it is filled before anything is drawn on it.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath tick;
    tick.moveTo(2.5, 8.5);
    tick.lineTo(6.5, 12.5);
    tick.lineTo(13.5, 3.5);
    painter.setPen(QPen(QColor(0, 128, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(tick);
    // Painting ends here so that the icon takes a pixmap no painter is still active on.
    painter.end();
    return QIcon(pixmap);
}

// The chosen button of a page's radio group. One button of a group is always chosen (an
// auto-exclusive button cannot be unchosen), so the fallback is never reached in use.
template <typename Value, std::size_t N>
Value chosen(const std::array<std::pair<QRadioButton*, Value>, N>& group)
{
    for (const auto& [button, value] : group) {
        if (button->isChecked())
            return value;
    }
    return group.front().second;
}

} // namespace

TfrmConfig::TfrmConfig(QWidget* parent) : ProgramDialog(parent), ui(std::make_unique<Ui::TfrmConfig>())
{
    ui->setupUi(this);
    setFixedDialogFrame(*this, kClientSize);

    ui->BitBtn1->setIcon(tickIcon());
    connect(ui->BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    setLabelFace(*this);
    for (QLabel* hint : {ui->Label14, ui->Label15, ui->Label5, ui->Label4, ui->Label8, ui->Label10})
        setTextColour(*hint, labelRed());
    // These two labels take the size of their text.
    ui->Label13->adjustSize();
    ui->Label12->adjustSize();

    // A count may be any text of any length; a run refuses what it cannot read.
    for (QLineEdit* edit : {ui->Edit1, ui->Edit2})
        edit->setMaxLength(std::numeric_limits<int>::max());

    setTabOrder();
    // Needs the form set up first, as it reads which buttons the form has checked.
    keepSettings();

    connect(ui->TabControl1, &TabControl::changed, this, &TfrmConfig::TabControl1Change);
    ui->TabControl1->setCurrentIndex(0);
    // Called directly as well, so the panels match tab 0 even if setting the index reports no
    // change.
    TabControl1Change();
}

// Defaulted here, where ui_Unit4.h makes Ui::TfrmConfig complete; the unique_ptr could not delete
// it from the header, which only declares it.
TfrmConfig::~TfrmConfig() = default;

void TfrmConfig::setTabOrder()
{
    // The form creates the tab buttons last; the Tab key goes through the tabs first, then the
    // controls of the page shown, then OK.
    std::vector<QWidget*> order;
    for (int i = 0; i < ui->TabControl1->count(); ++i)
        order.push_back(ui->TabControl1->tabButton(i));
    for (QWidget* page : {ui->Panel8, ui->Panel4, ui->Panel5, ui->Panel6, ui->Panel7}) {
        // The search goes through nested children too. The mask tests one bit, so a control with
        // StrongFocus is taken and one with ClickFocus is left out.
        for (QWidget* control : page->findChildren<QWidget*>()) {
            if (control->focusPolicy() & Qt::TabFocus)
                order.push_back(control);
        }
    }
    order.push_back(ui->BitBtn1);
    // Links neighbours pairwise: A, B, C gives A to B, then B to C. The call is qualified because
    // this class's own setTabOrder hides QWidget's.
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void TfrmConfig::TabControl1Change()
{
    // A panel's place here is the index of its tab, so index 2 shows Panel5; setTabOrder lists the
    // panels in the same order.
    QWidget* const pages[] = {ui->Panel8, ui->Panel4, ui->Panel5, ui->Panel6, ui->Panel7};
    const int selected = ui->TabControl1->currentIndex();
    // The others are hidden before the selected one is shown, so two pages are never visible
    // together. An index outside the array, such as -1, leaves them all hidden.
    for (int i = 0; i < static_cast<int>(std::size(pages)); ++i) {
        if (i != selected)
            pages[i]->hide();
    }
    if (selected >= 0 && selected < static_cast<int>(std::size(pages)))
        pages[selected]->show();
}

void TfrmConfig::keepSettings()
{
    using core::Season;
    using core::Settings;
    using core::TimeOfDay;
    using core::Ward;

    keepChoice(Group<Ward, 7>{{{ui->rbPPNorth, Ward::North},
                               {ui->rbPPSea, Ward::Sea},
                               {ui->rbPPDock, Ward::Dock},
                               {ui->rbPPTrade, Ward::Trades},
                               {ui->rbPPSouth, Ward::Southern},
                               {ui->rbPPCastle, Ward::Castle},
                               {ui->rbPPDead, Ward::CityOfTheDead}}},
               &Settings::pickpocketWard);
    keepChoice(Group<Ward, 7>{{{ui->rbSSNorth, Ward::North},
                               {ui->rbSSSea, Ward::Sea},
                               {ui->rbSSDock, Ward::Dock},
                               {ui->rbSSTrade, Ward::Trades},
                               {ui->rbSSSouth, Ward::Southern},
                               {ui->rbSSCastle, Ward::Castle},
                               {ui->rbSSDead, Ward::CityOfTheDead}}},
               &Settings::sceneWard);
    keepChoice(Group<TimeOfDay, 5>{{{ui->rbSSMorning, TimeOfDay::Morning},
                                    {ui->rbSSMidday, TimeOfDay::Midday},
                                    {ui->rbSSEvening, TimeOfDay::Evening},
                                    {ui->rbSSNight, TimeOfDay::Night},
                                    {ui->rbSSWitching, TimeOfDay::WitchingHour}}},
               &Settings::timeOfDay);
    keepChoice(Group<Season, 4>{{{ui->rbSSWinter, Season::Winter},
                                 {ui->rbSSSpring, Season::Spring},
                                 {ui->RBSSSummer, Season::Summer},
                                 {ui->rbSSAutumn, Season::Autumn}}},
               &Settings::season);
    keepText(*ui->Edit1, &Settings::pocketListsText);
    keepText(*ui->Edit2, &Settings::streetScenesText);
    m_settings.addOneItem = ui->cbDiscretion->isChecked();
    connect(ui->cbDiscretion, &QCheckBox::toggled, this, [this](bool on) { m_settings.addOneItem = on; });
}

template <typename Value, std::size_t N>
void TfrmConfig::keepChoice(const Group<Value, N>& group, Value core::Settings::*setting)
{
    // The signal tells only of later changes, so the starting choice has to be read here.
    m_settings.*setting = chosen(group); // as the form comes
    for (const auto& [button, value] : group) {
        // A change of choice signals twice: going from Dock to Sea, Dock's false is ignored and
        // Sea's true writes Ward::Sea. The value is captured as a copy because the group is a
        // temporary of the caller, gone when the signal comes.
        connect(button, &QRadioButton::toggled, this, [this, setting, choice = value](bool on) {
            if (on)
                m_settings.*setting = choice;
        });
    }
}

void TfrmConfig::keepText(QLineEdit& edit, std::string core::Settings::*setting)
{
    // The text is kept as typed, in UTF-8 and unchecked, so an empty edit gives an empty string.
    m_settings.*setting = edit.text().toStdString();
    connect(&edit, &QLineEdit::textChanged, this,
            [this, setting](const QString& text) { m_settings.*setting = text.toStdString(); });
}

void TfrmConfig::keyPressEvent(QKeyEvent* event)
{
    // There is no cancel: only OK closes the dialog, so Escape does nothing.
    if (event->matches(QKeySequence::Cancel)) {
        // QDialog's own handler would reject the dialog on this key, so the event stops here;
        // every other key still reaches that handler.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
