/*
 * Gives a combo box that is not editable and has an accessible name an interface reporting that
 * name and, as its value, the current choice. The factory function at the end returns null for any
 * other object, which leaves it to Qt's other factories.
 */
#include "NamedListAccessible.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>

namespace {

class TNamedList : public QAccessibleWidget
{
public:
    explicit TNamedList(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return list()->accessibleName();
        if (kind == QAccessible::Value)
            return list()->currentText();
        return QAccessibleWidget::text(kind);
    }

    // The popup's view is the sole child, at index 0; the count, child and indexOfChild must agree
    // on this.
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && child->object() == list()->view() ? 0 : -1;
    }

    QStringList actionNames() const override
    {
        // Both added actions open the popup; the inherited ones are still listed and passed on to
        // the base class.
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (action == showMenuAction() || action == pressAction())
            list()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    // The cast holds because the constructor accepts only a QComboBox.
    QComboBox* list() const { return static_cast<QComboBox*>(widget()); }
};

} // namespace

QAccessibleInterface* NamedListAccessible(const QString& className, QObject* object)
{
    auto* list = qobject_cast<QComboBox*>(object);
    if (className != QLatin1String("QComboBox") || !list || list->isEditable() ||
        list->accessibleName().isEmpty())
        return nullptr;
    return new TNamedList(list);
}
