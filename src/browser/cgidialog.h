#pragma once

#include <QDialog>

class QLineEdit;

// The "Run As CGI" address dialog (cgip): asks for the address under which a web server
// serves the script. It is only hidden between uses, so the address typed last is offered again.
class CgiDialog : public QDialog {
    Q_OBJECT
public:
    static inline const QString InitialAddress = QStringLiteral("http://localhost/");

    explicit CgiDialog(QWidget *parent);

    // Shows the dialog centred on its parent, without waiting.
    void open();

signals:
    // "Run CGI" was pressed with this address.
    void runRequested(const QString &address);

private:
    QLineEdit *m_address;
};
