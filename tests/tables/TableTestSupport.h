#pragma once
#include <sstream>
#include <string>
#include <vector>

#include "DbdLibrary.h"
#include "GridStore.h"
#include "LayoutSource.h"
#include "MPQDBCFieldManager.h"
#include "TableFile.h"
#include "TempDir.h"
#include "RecordingPrompt.h"

// Writes a table file into a fresh folder and shows it in a grid store.
struct TableRun {
    CTempDir dir;
    CMPQDBCFieldManager fields;
    CRecordingPrompt prompt;
    CGridStore grid;
    CDbdLibrary dbd;
    LayoutSource_t layouts;
    int result = 0;

    void Definitions(const std::string& xml)
    {
        const std::string path = dir.Write("defs.xml", xml);
        ASSERT_EQ(fields.Load(path, false), 0);
    }
    // Lays out tables without a definition from the .dbd files in folder, for build ("" for none).
    void Layouts(const std::string& folder, const std::string& build = std::string())
    {
        std::string error;
        ASSERT_EQ(dbd.SetFolder(folder, error), 0) << error;
        layouts.dbd = &dbd;
        layouts.build = DBD::Build_t();
        if (!build.empty()) {
            ASSERT_TRUE(layouts.build.Parse(build));
        }
    }
    void Show(const std::string& name, const std::string& bytes)
    {
        const std::string path = dir.Write(name, bytes);
        result = TableFile::Show(TableFile::KindOfName(name), path, false, fields, &grid, &grid, &prompt,
                                 layouts.dbd ? &layouts : nullptr);
    }
    void ShowFile(const std::string& path)
    {
        result = TableFile::Show(TableFile::KindOfName(path), path, false, fields, &grid, &grid, &prompt,
                                 layouts.dbd ? &layouts : nullptr);
    }
    std::string Saved() const
    {
        std::ostringstream out;
        grid.Write(out, GridText::Format::Saved);
        return out.str();
    }
    std::vector<std::string> Row(int row) const
    {
        std::vector<std::string> cells;
        for (int c = 0; c < grid.ColumnCount(); ++c)
            cells.emplace_back(grid.GetCell(row, c));
        return cells;
    }
    std::vector<std::string> Titles() const
    {
        std::vector<std::string> titles;
        for (int c = 0; c < grid.ColumnCount(); ++c)
            titles.push_back(grid.ColumnTitle(c));
        return titles;
    }
};
