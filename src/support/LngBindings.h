#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <functional>

class QAction;
class QObject;
class QWidget;

namespace quintar {

// What a window publishes so that its texts can be translated from a language file: the
// owner's title and font and its components with their translatable properties, found by
// name the way a property lookup at run time would find them.

struct LngTextProperty {
    QString name; // "Caption", "Hint"
    std::function<QString()> get;
    std::function<void(const QString&)> set;
};

enum class LngListKind {
    Texts,   // items of a list, tabs, title captions: replacing a text keeps the item's data
    Columns, // captions of list-view columns
};

struct LngListProperty {
    QString name; // "Items", "Tabs", "TitleCaptions", "Columns"
    LngListKind kind = LngListKind::Texts;
    std::function<int()> count;
    std::function<QString(int)> get;
    std::function<void(int, const QString&)> set;
};

struct LngComponent {
    QString name;
    bool isMenuItem = false;
    QList<LngTextProperty> texts;
    QList<LngListProperty> lists;

    // Property names match without regard to case, as the toolkit's lookup does.
    const LngTextProperty* Text(QStringView property) const;
    const LngListProperty* List(QStringView property) const;
};

struct LngOwner {
    QString name;
    bool hasTitle = false;
    std::function<QString()> title;
    std::function<void(const QString&)> setTitle;
    std::function<QString()> fontName;
    std::function<void(const QString&)> setFontName;
    std::function<int()> fontSize; // points
    std::function<void(int)> setFontSize;
    QList<LngComponent> components; // creation order, children after their parent
};

// Bindings of common Qt classes. Each keeps a guarded pointer: a component deleted while the
// window is being translated (the read pass lets pending events run) reads as empty and
// ignores writes instead of crashing.

// A window: its object name, title and font. Components are appended by the caller.
LngOwner BindWindow(QWidget* window);

// A component with the properties its class has, named by its object name unless a name is
// given: every widget has "Hint" (tool tip); QLabel, QAbstractButton and QGroupBox have
// "Caption"; QComboBox and QListWidget "Items"; QTabBar and QTabWidget "Tabs"; QTreeWidget
// and QTableWidget "Columns"; a QAction has "Caption" (text) and "Hint" (tool tip). Any
// other object gets no properties and only keeps its place in the order.
LngComponent BindComponent(QObject* object, const QString& name = {});

// A menu item: the passes stop at the first one, so later components are left alone.
LngComponent BindMenuItem(QAction* action, const QString& name = {});

} // namespace quintar
