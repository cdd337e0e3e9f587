#include "FileCtrls.h"

#include <QDir>

TDirectoryListBox::TDirectoryListBox(QWidget* parent) : QListWidget(parent) {
    setAccessibleName(QStringLiteral("Directories"));
    Update();
}

std::string TDirectoryListBox::Directory() const {
    return QDir::currentPath().toStdString();
}

void TDirectoryListBox::SetDirectory(const std::string& dir) {
    QDir::setCurrent(QString::fromStdString(dir));
    Update();
}

std::string TDirectoryListBox::Drive() const {
    return "/";
}

void TDirectoryListBox::SetDrive(const std::string& drive) {
    SetDirectory(drive);
}

void TDirectoryListBox::Update() {
    clear();
    addItem(QDir::currentPath());
}

void TDirectoryListBox::SetItemHeight(int height) {
    Q_UNUSED(height);
}

TDriveComboBox::TDriveComboBox(QWidget* parent) : QComboBox(parent) {
    setAccessibleName(QStringLiteral("Drive"));
    addItem(QStringLiteral("/"));
}

void TDriveComboBox::SetDirList(TDirectoryListBox* list) {
    Q_UNUSED(list);
}

std::string TDriveComboBox::Drive() const {
    return "/";
}
