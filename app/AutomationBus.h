#pragma once

#include <QDBusVirtualObject>
#include <QString>

namespace tarnex::app {

class CAutomation;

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
