// The reference for the app's start-up and memory: the smallest Qt Quick
// window, in the same style and renderer as the app.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    engine.loadData(R"(
import QtQuick
import QtQuick.Controls
ApplicationWindow {
    width: 400
    height: 700
    visible: true
    title: "Minimal"
    color: "#121212"
    Label {
        anchors.centerIn: parent
        text: "Hello"
    }
}
)");
    return QGuiApplication::exec();
}
