#pragma once

// Where a list is shown. The list document layer holds documents, never widgets: it writes a
// list into a QTextDocument and hands it to a view to show, and asks the view where the reader
// was in it. The window's pane is such a view (app/PaneView.h); another widget can show the
// same documents through a view of its own.

class QObject;
class QTextDocument;

class ListView {
public:
    // Where the reader was in a list: the text cursor's two ends and how far it was scrolled.
    struct Place {
        int anchor = 0;
        int position = 0;
        int horizontal = 0;
        int vertical = 0;
    };

    virtual ~ListView() = default;

    // The document shown now.
    virtual QTextDocument& shown() const = 0;
    // Shows a document in place of the one shown, laid out by the view as it needs.
    virtual void show(QTextDocument& document) = 0;
    // What owns the documents the view was given without a list history (its first one, and
    // a list written where no history keeps the one it replaces).
    virtual QObject& owner() = 0;

    virtual Place place() const = 0;
    // The text cursor is kept inside the document shown.
    virtual void setPlace(const Place& place) = 0;

protected:
    ListView() = default;
    ListView(const ListView&) = default;
    ListView& operator=(const ListView&) = default;
};
