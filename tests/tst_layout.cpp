// The README's layout table is what the code does: each folder includes only its own
// headers and those of the folders its row lets it use.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

struct Row
{
    QString folder; // "rules", or "main.cpp" for the program's own file
    bool library = false; // a row of code: its includes are checked
    QStringList mayUse;
};

QString sourceDir()
{
    // The macro comes from the build and has to expand to a plain string literal, since
    // QStringLiteral works on literals only.
    return QStringLiteral(KODARIX_SOURCE_DIR);
}

// The rows of the table under "## Layout".
QList<Row> layoutRows(QString *why)
{
    QFile readme(QDir(sourceDir()).filePath(QStringLiteral("README.md")));
    if (!readme.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *why = readme.errorString();
        return {};
    }
    const QString text = QString::fromUtf8(readme.readAll());
    // The newlines on both sides make this match a whole heading line, not the words inside a
    // sentence. Opening with QIODevice::Text turns CR LF into LF first, so the search also works
    // on a file with Windows line ends.
    const qsizetype start = text.indexOf(QLatin1String("\n## Layout\n"));
    // The search starts one past the newline that opens "## Layout"; from start itself it would
    // find that same heading again and the section would be empty.
    const qsizetype end = text.indexOf(QLatin1String("\n## "), start + 1);
    if (start < 0) {
        *why = QStringLiteral("README.md has no \"## Layout\"");
        return {};
    }
    // Takes the name between backticks and leaves a closing slash out of the capture: `rules/`
    // gives "rules", `main.cpp` stays "main.cpp".
    static const QRegularExpression named(QStringLiteral("`([A-Za-z_.]+)/?`"));
    QList<Row> rows;
    QStringList above;
    for (const QString &line : text.mid(start, end - start).split(u'\n')) {
        // A row of four columns has five bars, so split() gives six cells, with an empty one at
        // each end. The header and the dashes under it also have six, but their first column does
        // not start with a backtick.
        const QStringList cells = line.split(u'|');
        // | folder | what it holds | library | may use |
        if (cells.size() != 6 || !cells.at(1).trimmed().startsWith(u'`'))
            continue;
        Row row;
        row.folder = named.match(cells.at(1)).captured(1);
        row.library = !cells.at(3).trimmed().isEmpty();
        const QString mayUse = cells.at(4);
        // "everything above" stands for the library rows read so far; names in backticks in the
        // same cell are added to them below.
        if (mayUse.contains(QLatin1String("everything above")))
            row.mayUse = above;
        for (auto match = named.globalMatch(mayUse); match.hasNext();)
            row.mayUse << match.next().captured(1);
        // Done after mayUse is filled, so that a row never lists itself. Rows that are no library
        // stay out of what later rows may use.
        if (row.library)
            above << row.folder;
        rows << row;
    }
    if (rows.isEmpty())
        *why = QStringLiteral("the layout table has no rows");
    return rows;
}

// Each '#include "folder/..."' of a file, as folder and the line.
QList<std::pair<QString, QString>> folderIncludes(const QString &path)
{
    QFile file(path);
    QList<std::pair<QString, QString>> found;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return found;
    // Only quoted includes with a folder count, and only the first folder is captured:
    // "peer/lazypeerlink.h" gives "peer", while "fakes.h" and <QDir> do not match.
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([A-Za-z_]+)/"));
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n'))
        if (const auto match = include.match(line); match.hasMatch())
            found.append({match.captured(1), line.trimmed()});
    return found;
}

} // namespace

class TestLayout : public QObject
{
    Q_OBJECT

private slots:
    void eachFolderIncludesWhatItsRowLists_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("mayUse");
        QString why;
        const QList<Row> rows = layoutRows(&why);
        // Without this, an unreadable table would give no data rows; the reason from layoutRows()
        // becomes the message of the failure.
        QVERIFY2(!rows.isEmpty(), qPrintable(why));
        for (const Row &row : rows)
            if (row.library)
                QTest::newRow(qPrintable(row.folder)) << row.folder << row.mayUse;
    }

    void eachFolderIncludesWhatItsRowLists()
    {
        QFETCH(QString, folder);
        QFETCH(QStringList, mayUse);
        const QDir source(sourceDir());
        QStringList files;
        // A row such as "main.cpp" is one file and not a folder, so it is checked by itself.
        if (folder.endsWith(QLatin1String(".cpp"))) {
            files << source.filePath(folder);
        } else {
            const QDir dir(source.filePath(folder));
            QVERIFY2(dir.exists(), qPrintable(folder + QStringLiteral(" is in the table but not in the tree")));
            // Lists the files directly in the folder; entryList() does not go into subfolders.
            for (const QString &name : dir.entryList({QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files))
                files << dir.filePath(name);
        }
        // Collects every offending line before failing, so one run shows them all. An include is
        // an offence when its folder is not the row's own, is not in the row's list, and does
        // exist in the source tree; a prefix that is no entry there belongs to something else and
        // is passed over.
        QStringList crossing;
        for (const QString &file : files)
            for (const auto &[used, line] : folderIncludes(file))
                if (used != folder && !mayUse.contains(used) && source.exists(used))
                    crossing << QStringLiteral("%1: %2").arg(source.relativeFilePath(file), line);
        QVERIFY2(crossing.isEmpty(), qPrintable(QStringLiteral("not in the row of %1 (may use: %2):\n  %3")
                                                    .arg(folder, mayUse.join(u' '), crossing.join(QLatin1String("\n  ")))));
    }

    // Every folder that makes a library has its row: none escapes the check.
    void everyLibraryHasARow()
    {
        QString why;
        QStringList listed;
        // If the table cannot be read, this list stays empty and the first library found below
        // fails the test.
        for (const Row &row : layoutRows(&why))
            listed << row.folder;
        const QDir source(sourceDir());
        for (const QString &folder : source.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile cmake(source.filePath(folder + QStringLiteral("/CMakeLists.txt")));
            // Build trees may lie inside the source folder and hold generated files, so names
            // starting with "build" are skipped, as are folders without a CMakeLists.txt that
            // opens.
            if (folder.startsWith(QLatin1String("build")) || !cmake.open(QIODevice::ReadOnly))
                continue;
            if (cmake.readAll().contains("add_library("))
                QVERIFY2(listed.contains(folder), qPrintable(folder + QStringLiteral(" makes a library without a row")));
        }
    }
};

QTEST_GUILESS_MAIN(TestLayout)
#include "tst_layout.moc"
