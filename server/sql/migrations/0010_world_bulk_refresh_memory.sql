-- A bulk build of a million members sorts seven million day rows and groups two million months: with room in
-- memory for them it stays off the disk, which took half its time.
ALTER FUNCTION private.world_bulk_refresh(uuid[], date[]) SET work_mem = '1GB';
