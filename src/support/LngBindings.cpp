/*
 * Builds getter and setter tables through which a language file pass reads and writes a window's
 * texts without knowing the widget classes. Each accessor is a lambda over a QPointer, so a
 * deleted object reads as empty and ignores writes. BindWindow covers the title and font,
 * BindComponent chooses properties from the object's class with qobject_cast, and BindMenuItem
 * marks a component at which the passes stop. Properties are looked up by name through FindByName
 * without regard to case.
 */
#include "LngBindings.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QWidget>

#include <type_traits>
#include <utility>

namespace quintar {
namespace {

// Linear scan in which the first entry whose name matches without regard to case wins, so a later
// entry with the same name is never found. The pointer goes into the list and is valid only while
// the list stays unchanged.
template <class List> auto* FindByName(const List& list, QStringView name) {
    for (const auto& entry : list) {
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0)
            return &entry;
    }
    // The cast gives the null the same pointer type as &entry, so both returns deduce one type for
    // auto*; an empty list or no match gives null.
    return static_cast<decltype(&list.front())>(nullptr);
}

// Accessors that outlive their object harmlessly: empty or zero once it is gone.
template <class T, class F> auto Guarded(T* object, F f) {
    // The QPointer is copied into the lambda and turns null when the object is destroyed. R() then
    // gives an empty QString for texts, 0 for counts, or a plain return for void setters.
    return [p = QPointer<T>(object), f](auto&&... args) {
        using R = std::invoke_result_t<F, T*, decltype(args)...>;
        if (!p)
            return R();
        return f(p.data(), std::forward<decltype(args)>(args)...);
    };
}

template <class T, class Get, class Set>
LngTextProperty TextProperty(const QString& name, T* object, Get get, Set set) {
    // Getter and setter guard the same object, so both stop working together once it is gone.
    return {name, Guarded(object, get), Guarded(object, set)};
}

template <class T, class Count, class Get, class Set>
LngListProperty ListProperty(const QString& name, LngListKind kind, T* object, Count count, Get get,
                             Set set) {
    return {name, kind, Guarded(object, count), Guarded(object, get), Guarded(object, set)};
}

const QString kCaption = QStringLiteral("Caption");
const QString kHint = QStringLiteral("Hint");

// QAction::toolTip() falls back to the action's text; only a tool tip set on purpose is a
// text of its own, otherwise every action would gain a Hint key repeating its caption.
QString OwnToolTip(QAction* action) {
    // A fresh action with the same text yields the tool tip Qt would derive. A tip set to exactly
    // that derived value therefore also reads as empty.
    QAction plain;
    plain.setText(action->text());
    const QString tip = action->toolTip();
    return tip == plain.toolTip() ? QString() : tip;
}

void AddActionTexts(LngComponent& c, QAction* a) {
    // Every action gets Caption first, then Hint, in that order.
    c.texts.append(TextProperty(
        kCaption, a, [](QAction* x) { return x->text(); },
        [](QAction* x, const QString& v) { x->setText(v); }));
    c.texts.append(TextProperty(
        kHint, a, [](QAction* x) { return OwnToolTip(x); },
        [](QAction* x, const QString& v) { x->setToolTip(v); }));
}

} // namespace

const LngTextProperty* LngComponent::Text(QStringView property) const {
    return FindByName(texts, property);
}

const LngListProperty* LngComponent::List(QStringView property) const {
    return FindByName(lists, property);
}

LngOwner BindWindow(QWidget* window) {
    LngOwner owner;
    owner.name = window->objectName();
    owner.hasTitle = true;
    owner.title = Guarded(window, [](QWidget* w) { return w->windowTitle(); });
    owner.setTitle = Guarded(window, [](QWidget* w, const QString& v) { w->setWindowTitle(v); });
    owner.fontName = Guarded(window, [](QWidget* w) { return w->font().family(); });
    owner.setFontName = Guarded(window, [](QWidget* w, const QString& v) {
        QFont font = w->font();
        // setFamilies replaces the whole family list with the single name read from the file.
        font.setFamilies({v});
        w->setFont(font);
    });
    owner.fontSize = Guarded(window, [](QWidget* w) {
        const QFont font = w->font();
        // A font set in pixels reports pointSize -1 and is converted with the window's logical
        // DPI. For example, 12 px at 96 dpi gives qRound(12 × 72 / 96) = 9 points.
        if (font.pointSize() > 0 || font.pixelSize() <= 0)
            return font.pointSize();
        return qRound(font.pixelSize() * 72.0 / w->logicalDpiY());
    });
    // A size of zero or below has no point-size equivalent in Qt; the font stays as it is.
    owner.setFontSize = Guarded(window, [](QWidget* w, int v) {
        if (v <= 0)
            return;
        QFont font = w->font();
        font.setPointSize(v);
        w->setFont(font);
    });
    return owner;
}

LngComponent BindComponent(QObject* object, const QString& name) {
    LngComponent c;
    // A non-empty name overrides the object name, so two objects can be given distinct keys.
    c.name = name.isEmpty() ? object->objectName() : name;

    // Actions are tested first because QAction is not a QWidget. They get only Caption and Hint.
    if (auto* a = qobject_cast<QAction*>(object)) {
        AddActionTexts(c, a);
        return c;
    }
    auto* widget = qobject_cast<QWidget*>(object);
    // A non-widget that is not an action keeps its name and place but has no properties.
    if (!widget)
        return c;

    // Only one Caption binding is added, chosen by the first class that matches. The Hint below
    // follows it, so Caption always precedes Hint in texts.
    if (auto* w = qobject_cast<QLabel*>(widget)) {
        c.texts.append(TextProperty(
            kCaption, w, [](QLabel* x) { return x->text(); },
            [](QLabel* x, const QString& v) { x->setText(v); }));
    } else if (auto* w = qobject_cast<QAbstractButton*>(widget)) {
        c.texts.append(TextProperty(
            kCaption, w, [](QAbstractButton* x) { return x->text(); },
            [](QAbstractButton* x, const QString& v) { x->setText(v); }));
    } else if (auto* w = qobject_cast<QGroupBox*>(widget)) {
        c.texts.append(TextProperty(
            kCaption, w, [](QGroupBox* x) { return x->title(); },
            [](QGroupBox* x, const QString& v) { x->setTitle(v); }));
    }
    c.texts.append(TextProperty(
        kHint, widget, [](QWidget* x) { return x->toolTip(); },
        [](QWidget* x, const QString& v) { x->setToolTip(v); }));

    const QString items = QStringLiteral("Items");
    const QString tabs = QStringLiteral("Tabs");
    const QString columns = QStringLiteral("Columns");
    if (auto* w = qobject_cast<QComboBox*>(widget)) {
        c.lists.append(ListProperty(
            items, LngListKind::Texts, w, [](QComboBox* x) { return x->count(); },
            [](QComboBox* x, int i) { return x->itemText(i); },
            [](QComboBox* x, int i, const QString& v) { x->setItemText(i, v); }));
    } else if (auto* w = qobject_cast<QListWidget*>(widget)) {
        c.lists.append(ListProperty(
            items, LngListKind::Texts, w, [](QListWidget* x) { return x->count(); },
            [](QListWidget* x, int i) {
                // item(i) returns null for an index out of range, so the getter gives empty text
                // and the setter does nothing.
                const QListWidgetItem* item = x->item(i);
                return item ? item->text() : QString();
            },
            [](QListWidget* x, int i, const QString& v) {
                if (QListWidgetItem* item = x->item(i))
                    item->setText(v);
            }));
    } else if (auto* w = qobject_cast<QTabBar*>(widget)) {
        c.lists.append(ListProperty(
            tabs, LngListKind::Texts, w, [](QTabBar* x) { return x->count(); },
            [](QTabBar* x, int i) { return x->tabText(i); },
            [](QTabBar* x, int i, const QString& v) { x->setTabText(i, v); }));
    } else if (auto* w = qobject_cast<QTabWidget*>(widget)) {
        c.lists.append(ListProperty(
            tabs, LngListKind::Texts, w, [](QTabWidget* x) { return x->count(); },
            [](QTabWidget* x, int i) { return x->tabText(i); },
            [](QTabWidget* x, int i, const QString& v) { x->setTabText(i, v); }));
    } else if (auto* w = qobject_cast<QTreeWidget*>(widget)) {
        c.lists.append(ListProperty(
            columns, LngListKind::Columns, w, [](QTreeWidget* x) { return x->columnCount(); },
            [](QTreeWidget* x, int i) { return x->headerItem()->text(i); },
            [](QTreeWidget* x, int i, const QString& v) { x->headerItem()->setText(i, v); }));
    } else if (auto* w = qobject_cast<QTableWidget*>(widget)) {
        c.lists.append(ListProperty(
            columns, LngListKind::Columns, w, [](QTableWidget* x) { return x->columnCount(); },
            [](QTableWidget* x, int i) {
                const QTableWidgetItem* item = x->horizontalHeaderItem(i);
                return item ? item->text() : QString();
            },
            [](QTableWidget* x, int i, const QString& v) {
                // A table column without a header item gets one holding the new text, so the
                // translation is not dropped; the table takes ownership of the item.
                if (QTableWidgetItem* item = x->horizontalHeaderItem(i))
                    item->setText(v);
                else
                    x->setHorizontalHeaderItem(i, new QTableWidgetItem(v));
            }));
    }
    return c;
}

LngComponent BindMenuItem(QAction* action, const QString& name) {
    LngComponent c;
    c.name = name.isEmpty() ? action->objectName() : name;
    // Save and ReadPass break at the first component with this flag, so it and everything after it
    // are skipped.
    c.isMenuItem = true;
    AddActionTexts(c, action);
    return c;
}

} // namespace quintar
