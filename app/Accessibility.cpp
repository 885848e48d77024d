#include "app/Accessibility.h"

#include "app/PaneEdit.h"
#include "app/pane/KeepLines.h"
#include "app/pane/PaneSecrets.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QMainWindow>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <memory>

namespace {

// A heading line longer than this is cut: the description is announced whole.
constexpr int kHeadingLineLength = 200;
constexpr int kHeadingLines = 3;

// The pane read as a screen reader reads a text: Qt's own reading of a text edit lives in
// its private classes, and it knows nothing of the marks, so the pane has one of its own.
// Offsets are the document's positions, a paragraph's end counting as one "\n".
class PaneAccessible final : public QAccessibleWidget,
                             public QAccessibleTextInterface,
                             public QAccessibleEditableTextInterface {
public:
    explicit PaneAccessible(QTextEdit* pane) : QAccessibleWidget(pane, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface && !pane()->isReadOnly())
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.multiLine = true;
        state.selectableText = true;
        state.editable = !pane()->isReadOnly();
        state.readOnly = pane()->isReadOnly();
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Description && pane()->accessibleDescription().isEmpty())
            return listHeading(*document());
        if (kind == QAccessible::Value)
            return pane()->toPlainText();
        return QAccessibleWidget::text(kind);
    }

    // QAccessibleTextInterface
    void selection(int index, int* start, int* end) const override
    {
        const QTextCursor cursor = pane()->textCursor();
        *start = index == 0 && cursor.hasSelection() ? cursor.selectionStart() : 0;
        *end = index == 0 && cursor.hasSelection() ? cursor.selectionEnd() : 0;
    }
    int selectionCount() const override { return pane()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        if (index != 0)
            return;
        QTextCursor cursor = pane()->textCursor();
        cursor.clearSelection();
        pane()->setTextCursor(cursor);
    }
    void setSelection(int index, int start, int end) override
    {
        if (index != 0)
            return;
        pane()->setTextCursor(span(start, end));
    }

    int cursorPosition() const override { return pane()->textCursor().position(); }
    void setCursorPosition(int position) override { pane()->setTextCursor(span(position, position)); }

    QString text(int start, int end) const override
    {
        QString text = span(start, end).selectedText();
        text.replace(QChar::ParagraphSeparator, u'\n');
        text.replace(QChar::LineSeparator, u'\n');
        return text;
    }
    int characterCount() const override { return document()->characterCount() - 1; }

    QRect characterRect(int offset) const override
    {
        const QTextBlock block = document()->findBlock(offset);
        const QTextLayout* layout = block.layout();
        if (!block.isValid() || !layout)
            return {};
        const int inBlock = offset - block.position();
        const QTextLine line = layout->lineForTextPosition(inBlock);
        if (!line.isValid())
            return {};
        const QPointF origin = document()->documentLayout()->blockBoundingRect(block).topLeft();
        const qreal left = line.cursorToX(inBlock);
        const qreal right = inBlock < block.length() - 1 ? line.cursorToX(inBlock + 1) : left + 1;
        const QRectF onPage(origin.x() + left, origin.y() + line.y(), right - left, line.height());
        const QPoint scrolled(pane()->horizontalScrollBar()->value(), pane()->verticalScrollBar()->value());
        const QRect inView = onPage.toRect().translated(-scrolled);
        return QRect(pane()->viewport()->mapToGlobal(inView.topLeft()), inView.size());
    }

    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint inView = pane()->viewport()->mapFromGlobal(point);
        if (!pane()->viewport()->rect().contains(inView))
            return -1;
        return pane()->cursorForPosition(inView).position();
    }

    void scrollToSubstring(int start, int /*end*/) override
    {
        // Its start into view, as far as the scroll bars go.
        const QRect view = pane()->viewport()->rect();
        const QRect first = pane()->cursorRect(span(start, start));
        QScrollBar* down = pane()->verticalScrollBar();
        if (first.top() < view.top() || first.bottom() > view.bottom())
            down->setValue(down->value() + first.top() - view.top());
        QScrollBar* across = pane()->horizontalScrollBar();
        if (first.left() < view.left() || first.right() > view.right())
            across->setValue(across->value() + first.left() - view.left());
    }

    // Runs of one format: the face, the size, the colour, and the marks only the pane shows.
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = *end = offset;
        const QTextBlock block = document()->findBlock(offset);
        if (!block.isValid() || offset >= characterCount())
            return {};
        QTextCharFormat format = block.charFormat();
        *start = block.position();
        *end = block.position() + block.length(); // its paragraph end takes the block's format
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment part = fragment.fragment();
            if (offset >= part.position() && offset < part.position() + part.length()) {
                format = part.charFormat();
                *start = part.position();
                *end = part.position() + part.length();
                break;
            }
            *start = part.position() + part.length();
        }
        const QFont font = format.font();
        const QColor ink = format.hasProperty(QTextFormat::ForegroundBrush)
                               ? format.foreground().color()
                               : pane()->palette().color(QPalette::Text);
        QString attributes =
            QStringLiteral("font-family:%1;font-size:%2pt;font-weight:%3;color:rgb(%4,%5,%6);")
                .arg(font.family())
                .arg(font.pointSizeF())
                .arg(font.bold() ? QStringLiteral("bold") : QStringLiteral("normal"))
                .arg(ink.red())
                .arg(ink.green())
                .arg(ink.blue());
        if (isSecret(format))
            attributes += QLatin1String(kSecretAttribute) + QStringLiteral(":true;");
        if (keepChoicesAt(block).lineKept)
            attributes += QLatin1String(kKeptAttribute) + QStringLiteral(":true;");
        return attributes;
    }

    // QAccessibleEditableTextInterface: what comes in this way is the user's, as typed text is.
    void deleteText(int start, int end) override { span(start, end).removeSelectedText(); }
    void insertText(int offset, const QString& text) override
    {
        QTextCursor cursor = span(offset, offset);
        const PublicInput input(*document());
        cursor.insertText(text);
    }
    void replaceText(int start, int end, const QString& text) override
    {
        QTextCursor cursor = span(start, end);
        const PublicInput input(*document());
        cursor.insertText(text);
    }

private:
    QTextEdit* pane() const { return static_cast<QTextEdit*>(widget()); }
    QTextDocument* document() const { return pane()->document(); }

    QTextCursor span(int start, int end) const
    {
        const int last = characterCount();
        QTextCursor cursor(document());
        cursor.setPosition(std::clamp(start, 0, last));
        cursor.setPosition(std::clamp(end, 0, last), QTextCursor::KeepAnchor);
        return cursor;
    }
};

QAccessibleInterface* paneFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String(PaneEdit::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new PaneAccessible(static_cast<PaneEdit*>(object));
    return nullptr;
}

// Tells assistive technology when the heading, and so the pane's description, changes: a new
// list, another list of the session, an edit of the heading.
void announceHeadingChanges(QTextEdit& pane)
{
    auto last = std::make_shared<QString>(listHeading(*pane.document()));
    const auto look = [&pane, last] {
        QString heading = listHeading(*pane.document());
        if (heading == *last)
            return;
        *last = std::move(heading);
        QAccessibleEvent event(&pane, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    };
    QObject::connect(&pane, &QTextEdit::textChanged, &pane, look);
}

// A note in the status bar is the bar's accessible name while it shows, which a screen
// reader is told of as it changes (and reads out where asked for the status); the bar's own
// name from the form comes back when the note goes.
void announceStatusNotes(QStatusBar& bar)
{
    const QString resting = bar.accessibleName();
    QObject::connect(&bar, &QStatusBar::messageChanged, &bar, [&bar, resting](const QString& note) {
        const QString name = note.isEmpty() ? resting : note;
        if (bar.accessibleName() == name)
            return;
        bar.setAccessibleName(name);
        QAccessibleEvent event(&bar, QAccessible::NameChanged); // Qt's setter tells nobody
        QAccessible::updateAccessibility(&event);
    });
}

} // namespace

QString listHeading(const QTextDocument& document)
{
    static const QRegularExpression tabs(QStringLiteral("\\s*\\t\\s*"));
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid() && lines.size() < kHeadingLines;
         block = block.next()) {
        const QString line =
            block.text().left(kHeadingLineLength).replace(tabs, QStringLiteral(", ")).trimmed();
        if (line.isEmpty())
            break;
        lines << line;
    }
    if (lines.isEmpty())
        return QStringLiteral("Empty");
    return lines.join(QStringLiteral(". "));
}

void installAccessibility(QMainWindow& form)
{
    static bool factoryInstalled = false;
    if (!factoryInstalled) {
        QAccessible::installFactory(paneFactory);
        factoryInstalled = true;
    }
    if (auto* pane = form.findChild<PaneEdit*>(QStringLiteral("RichEdit1"))) {
        // Qt makes its own reading of a widget as soon as the form names it, whether or not
        // assistive technology is on; the pane's goes, and the next look makes the pane's own.
        if (QAccessibleInterface* early = QAccessible::queryAccessibleInterface(pane);
            early && !dynamic_cast<PaneAccessible*>(early))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(early));
        announceHeadingChanges(*pane);
    }
    if (QStatusBar* bar = form.statusBar())
        announceStatusNotes(*bar);
}
