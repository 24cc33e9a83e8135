#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QString>

namespace tarnex::app {

class CAutomation;

// Registers the object at the path, then takes the service name; false, with the reason, when
// the bus is missing or another program has the name (the object is then unregistered).
bool RegisterBusObject(QDBusConnection bus, const QString& path, const QString& service, QDBusVirtualObject* object,
                       QString& error);

// The automation object on the session bus: /org/tarnex/Automation, interface
// org.tarnex.Automation, its methods and introspection made from the one table. Calls are served on
// the thread of the event loop; a call that arrives while a road pumps events is served in turn
// (integer calls then answer 21).
class CAutomationBus final : public QDBusVirtualObject {
public:
    explicit CAutomationBus(CAutomation& automation) : automation_(automation) {}

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

    // Registers the object, then takes the service name on the session bus. False, with the
    // reason in `error`, when there is no session bus or another program has the name already.
    bool Register(QString& error);

private:
    CAutomation& automation_;
};

} // namespace tarnex::app
