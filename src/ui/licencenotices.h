#pragma once

#include <QObject>
#include <QStringList>
#include <QStringView>
#include <QtQml/qqmlregistration.h>

// The licence notices of the third-party software this build carries, cut
// into the paragraphs the licences page lists, so that only those in view
// are laid out. The page makes one and it goes with the page: the text is
// read only while someone reads it.
//
// The notices are packed into the program when it is built (see
// cmake/licences.cmake) rather than read from the installed copy: they are
// then the ones of this very build wherever it runs (the build folder, the
// portable folder, an installed copy, and systems that leave out
// /usr/share/doc, as container images and minimal installs do), and they
// cost no memory until read, as a resource is part of the program's file,
// mapped and not loaded.
class LicenceNotices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList paragraphs READ paragraphs CONSTANT)

public:
    explicit LicenceNotices(QObject *parent = nullptr);

    [[nodiscard]] QStringList paragraphs() const { return m_paragraphs; }

    // TEXT cut at its blank lines (and a copyright file's " ." lines); a
    // block of more than MAXLINES lines is cut again every MAXLINES lines, so
    // that no row is taller than a few screens. A line wrapped only for
    // width goes on in the one before it; others keep their breaks.
    [[nodiscard]] static QStringList paragraphsOf(QStringView text, qsizetype maxLines = 60);

private:
    QStringList m_paragraphs;
};
