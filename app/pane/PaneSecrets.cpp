/*
 * Puts the secret mark on text, carries it through copy and paste, and takes it off what the user
 * brings in. In the document the mark is a property of the character format; a copy turns it into
 * a list of offsets, since plain text and HTML do not take it along. secretsOfSelection writes
 * that list, ownCopy offers and remembers it, secretsOfPasted finds it again and markSecretsAgain
 * turns it back into marks. PublicInput clears the mark from what came in while it lived, so marks
 * for pasted text have to be set after its end.
 */
#include "app/pane/PaneSecrets.h"

#include <QBuffer>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextDocumentWriter>

#include <optional>

QTextCharFormat secretFormat(QTextCharFormat format)
{
    format.setProperty(kSecretProperty, true);
    return format;
}

void insertWithSecrets(QTextCursor& cursor, std::string_view text, core::Secrets secrets,
                       const QTextCharFormat& format)
{
    const auto insert = [&cursor](std::string_view part, const QTextCharFormat& as) {
        if (!part.empty())
            cursor.insertText(QString::fromUtf8(part.data(), qsizetype(part.size())), as);
    };
    if (secrets.empty()) {
        // Done even for an empty text: insertText first deletes what the cursor has selected, and
        // replaceGenerated in RollAgain.cpp comes here with the old text selected.
        cursor.insertText(QString::fromUtf8(text.data(), qsizetype(text.size())), format);
        return;
    }
    const QTextCharFormat secret = secretFormat(format);
    std::size_t from = 0;
    for (const core::Span& span : secrets) {
        // Spans are byte offsets into the UTF-8 text, in rising order. Clamping cuts overlaps and
        // overruns: with 10 bytes and spans 2-5 and 4-20, the first gives public 0-2 and secret
        // 2-5, the second begins at 5 and ends at 10, with no public piece between. Each piece is
        // decoded on its own, so a bound must not fall inside a character.
        const std::size_t begin = std::min(std::max(span.begin, from), text.size());
        const std::size_t end = std::min(std::max(span.end, begin), text.size());
        insert(text.substr(from, begin - from), format);
        insert(text.substr(begin, end - begin), secret);
        from = end;
    }
    insert(text.substr(from), format);
}

QByteArray secretsOfSelection(const QTextCursor& selection)
{
    QByteArray stretches;
    const int start = selection.selectionStart(), end = selection.selectionEnd();
    const QTextDocument& document = *selection.document();
    for (QTextBlock block = document.findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int from = std::max(fragment.position(), start);
            const int to = std::min(fragment.position() + fragment.length(), end);
            if (from >= to || !isSecret(fragment.charFormat()))
                continue;
            if (!stretches.isEmpty())
                stretches += ',';
            // Offsets count from the selection's start, a line break as one: with 100-130
            // selected, a secret at 95-108 becomes 0-8. Neighbouring secret fragments that differ
            // in format stay separate stretches.
            stretches += QByteArray::number(from - start) + '-' + QByteArray::number(to - start);
        }
    }
    return stretches;
}

namespace {

const QString kPlain = QStringLiteral("text/plain");
const QString kHtml = QStringLiteral("text/html");
const QString kOpenDocument = QStringLiteral("application/vnd.oasis.opendocument.text");

// The last copy the pane made in this process: the copied text and its secrets' stretches.
struct LastOwnCopy {
    QTextDocumentFragment fragment;
    QByteArray secrets;
    // Mutable since secretsOfPasted fills it through a const reference; each new copy resets it.
    mutable std::optional<QString> text; // made on the first paste that asks
};
LastOwnCopy& lastOwnCopy()
{
    static LastOwnCopy last;
    return last;
}

class PaneMimeData final : public QMimeData {
public:
    PaneMimeData(QTextDocumentFragment fragment, QByteArray secrets)
        : m_fragment(std::move(fragment)), m_secrets(std::move(secrets))
    {
    }

    QStringList formats() const override
    {
        QStringList formats{kPlain, kHtml};
        if (QTextDocumentWriter::supportedDocumentFormats().contains("ODF"))
            formats << kOpenDocument;
        if (!m_secrets.isEmpty())
            formats << QString::fromLatin1(kSecretsMimeType);
        return formats;
    }
    bool hasFormat(const QString& mimeType) const override { return formats().contains(mimeType); }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override
    {
        // QMimeData asks for bytes in data() and for a string in text(), so both forms are served.
        if (mimeType == kPlain)
            return type.id() == QMetaType::QByteArray ? QVariant(m_fragment.toPlainText().toUtf8())
                                                      : QVariant(m_fragment.toPlainText());
        if (mimeType == kHtml)
            return type.id() == QMetaType::QByteArray ? QVariant(m_fragment.toHtml().toUtf8())
                                                      : QVariant(m_fragment.toHtml());
        if (mimeType == kOpenDocument && formats().contains(kOpenDocument)) {
            QBuffer buffer;
            QTextDocumentWriter writer(&buffer, "ODF");
            writer.write(m_fragment);
            return buffer.data();
        }
        if (mimeType == QLatin1String(kSecretsMimeType) && !m_secrets.isEmpty())
            return m_secrets;
        return QVariant();
    }

private:
    QTextDocumentFragment m_fragment;
    QByteArray m_secrets;
};

} // namespace

QMimeData* ownCopy(const QTextCursor& selection)
{
    const QTextDocumentFragment fragment(selection);
    const QByteArray secrets = secretsOfSelection(selection);
    // Replaced also when the selection holds no secret: the empty list then keeps an older copy's
    // stretches from being applied to a later paste.
    lastOwnCopy() = LastOwnCopy{fragment, secrets, std::nullopt};
    return new PaneMimeData(fragment, secrets);
}

QByteArray secretsOfPasted(const QMimeData& source)
{
    const QString format = QString::fromLatin1(kSecretsMimeType);
    if (source.hasFormat(format))
        return source.data(format);
    const LastOwnCopy& last = lastOwnCopy();
    if (last.secrets.isEmpty() || !source.hasText())
        return {};
    if (!last.text)
        last.text = last.fragment.toPlainText();
    // The offsets fit this one text only, so a mere part of it gets none.
    return source.text() == *last.text ? last.secrets : QByteArray();
}

void markSecretsAgain(QTextDocument& document, int position, int length, const QByteArray& stretches)
{
    QTextCursor cursor(&document);
    bool joined = false;
    for (const QByteArray& stretch : stretches.split(',')) {
        const QList<QByteArray> ends = stretch.split('-');
        bool fromOk = false, toOk = false;
        const int from = ends.value(0).toInt(&fromOk), to = ends.value(1).toInt(&toOk);
        // A stretch is taken whole or not at all: with length 10, 3-8 is marked and 8-12 is
        // skipped, not cut to 8-10. An empty list splits into one empty entry, which fails here
        // too.
        if (ends.size() != 2 || !fromOk || !toOk || from < 0 || to <= from || to > length)
            continue;
        // Joined at the first good stretch only, so that a paste without secrets leaves the undo
        // steps untouched.
        if (!joined) {
            cursor.joinPreviousEditBlock();
            joined = true;
        }
        cursor.setPosition(position + from);
        cursor.setPosition(position + to, QTextCursor::KeepAnchor);
        QTextCharFormat mark;
        mark.setProperty(kSecretProperty, true);
        // Merging adds the mark and leaves size, colour and the user's mark as they are.
        cursor.mergeCharFormat(mark);
    }
    if (joined)
        cursor.endEditBlock();
}

PublicInput::PublicInput(QTextDocument& document) : m_document(document)
{
    m_watch =
        QObject::connect(&document, &QTextDocument::contentsChange, [this](int position, int, int added) {
            if (added > 0)
                m_added.emplace_back(position, added);
        });
}

PublicInput::~PublicInput()
{
    // Comes first so that the format changes below, which also emit contentsChange, are not noted
    // as input; the handler holds this object's address and must not outlive it.
    QObject::disconnect(m_watch);
    // The stretches of what came in that are marked secret or not yet the user's, each with
    // its format as the user's; gathered first, since changing a format splits the fragments
    // being looked at. Typing on inside the user's own text finds nothing to change, and so
    // goes on as one step of undo.
    struct Stretch {
        int from, to;
        QTextCharFormat format;
    };
    std::vector<Stretch> marked;
    const int length = m_document.characterCount();
    for (const auto& [position, added] : m_added) {
        // characterCount includes the paragraph end that closes the document, and a reported
        // change can reach past it; the last character of text is at length - 2.
        const int end = std::min(position + added, length - 1);
        for (QTextBlock block = m_document.findBlock(position); block.isValid() && block.position() < end;
             block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const int from = std::max(fragment.position(), position);
                const int to = std::min(fragment.position() + fragment.length(), end);
                QTextCharFormat format = fragment.charFormat();
                if (from >= to || (!isSecret(format) && isUserText(format)))
                    continue;
                format.clearProperty(kSecretProperty);
                format.setProperty(kUserTextProperty, true);
                marked.push_back({from, to, format});
            }
        }
    }
    if (marked.empty())
        return;
    QTextCursor cursor(&m_document);
    cursor.joinPreviousEditBlock();
    // Changing formats moves no text, so the positions gathered above stay right throughout the
    // loop.
    for (const Stretch& stretch : marked) {
        cursor.setPosition(stretch.from);
        cursor.setPosition(stretch.to, QTextCursor::KeepAnchor);
        cursor.setCharFormat(stretch.format);
    }
    cursor.endEditBlock();
}
