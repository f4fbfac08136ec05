#pragma once
#include <sstream>
#include <string>
#include <vector>

#include "GridStore.h"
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
    int result = 0;

    void Definitions(const std::string& xml)
    {
        const std::string path = dir.Write("defs.xml", xml);
        ASSERT_EQ(fields.Load(path, false), 0);
    }
    void Show(const std::string& name, const std::string& bytes)
    {
        const std::string path = dir.Write(name, bytes);
        result = TableFile::Show(TableFile::KindOfName(name), path, false, fields, &grid, &grid, &prompt);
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
