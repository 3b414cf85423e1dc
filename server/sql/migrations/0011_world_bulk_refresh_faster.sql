-- The bulk build of the running totals, the same figures in less time: the members asked for go through a
-- counted table, the step counts of every level come from the members' exact totals, and only the days before a
-- gap pass through the row generator.
CREATE OR REPLACE FUNCTION private.world_bulk_refresh(p_users uuid[], p_from date[]) RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, public, pg_temp
    SET work_mem = '1GB'
    SET maintenance_work_mem = '1GB'
    SET max_parallel_maintenance_workers = 4
AS $$
DECLARE
    definitions text[];
    names text[];
    definition text;
    rest_users uuid[];
    rest_from date[];
    keys text[];
    key_tables text[];
    key_names text[];
    k integer;
BEGIN
    SELECT array_agg(i.indexdef), array_agg(format('%I.%I', i.schemaname, i.indexname))
    INTO definitions, names
    FROM pg_catalog.pg_indexes i
    JOIN pg_catalog.pg_class c ON c.relname = i.indexname
    JOIN pg_catalog.pg_index x ON x.indexrelid = c.oid AND NOT x.indisprimary
    WHERE i.schemaname = 'private' AND i.tablename IN ('world_days', 'world_months', 'world_members');
    IF definitions IS NOT NULL THEN
        EXECUTE 'DROP INDEX ' || array_to_string(names, ', ');
    END IF;
    -- Dropping the indexes holds the tables: no other refresh runs meanwhile, so "no totals yet" stays true.

    -- The members asked for, in a table the planner can count: over the bare arrays it expects a few thousand and
    -- looks up a million members one at a time.
    CREATE TEMP TABLE pg_temp.world_asked AS
    SELECT i.user_id, i.from_day FROM unnest(p_users, p_from) i(user_id, from_day);
    ANALYZE pg_temp.world_asked;

    -- Members refreshed from their first day that have no totals: nothing of theirs to take away first.
    CREATE TEMP TABLE pg_temp.world_fresh (user_id uuid PRIMARY KEY, slot smallint NOT NULL, country text);
    INSERT INTO pg_temp.world_fresh (user_id, slot, country)
    SELECT m.user_id, (get_byte(uuid_send(m.user_id), 15) % 16)::smallint, upper(p.country_code)
    FROM public.trodboard_members m
    LEFT JOIN public.profiles p ON p.id = m.user_id
    WHERE m.user_id IN (SELECT a.user_id FROM pg_temp.world_asked a WHERE a.from_day = '-infinity')
      AND NOT EXISTS (SELECT 1 FROM private.world_members w WHERE w.user_id = m.user_id)
    ORDER BY m.user_id;
    ANALYZE pg_temp.world_fresh;
    SELECT array_agg(a.user_id), array_agg(a.from_day) INTO rest_users, rest_from
    FROM pg_temp.world_asked a
    WHERE NOT EXISTS (SELECT 1 FROM pg_temp.world_fresh f WHERE f.user_id = a.user_id);
    DROP TABLE pg_temp.world_asked;

    -- Their rows go in without the tables' keys, which are built again after, sorted once (many times faster
    -- than growing them a row at a time). The rows are unique by construction.
    SELECT array_agg(pg_get_constraintdef(k.oid)), array_agg(k.conrelid::regclass::text), array_agg(k.conname)
    INTO keys, key_tables, key_names
    FROM pg_catalog.pg_constraint k
    WHERE k.contype = 'p' AND k.conrelid IN ('private.world_days'::regclass, 'private.world_months'::regclass,
                                              'private.world_members'::regclass);
    FOR k IN 1 .. coalesce(array_length(keys, 1), 0) LOOP
        EXECUTE format('ALTER TABLE %s DROP CONSTRAINT %I', key_tables[k], key_names[k]);
    END LOOP;

    -- One windowed pass over their rows gives every table: each day with its month's running totals, and at the
    -- month's last upload the month's totals, from which the all-time figures and the shared counts follow (only
    -- counts that change get a row, as in a refresh). The sums run in date order, as a refresh's do.
    WITH days AS MATERIALIZED (
        SELECT d.user_id, d.date, d.steps, d.distance,
               sum(d.steps) OVER running AS month_steps, sum(d.distance) OVER running AS month_distance,
               lead(d.date) OVER running AS next_day, first_value(d.date) OVER running AS first_day,
               sum(d.distance::numeric) OVER running AS exact_distance, count(*) OVER running AS day_rows,
               max(d.date) FILTER (WHERE d.steps > 0) OVER running AS last_active
        FROM pg_temp.world_fresh f JOIN public.user_daily_stats d ON d.user_id = f.user_id
        WINDOW running AS (PARTITION BY d.user_id, date_trunc('month', d.date::timestamp) ORDER BY d.date)
    ), month_ends AS (
        SELECT * FROM days WHERE next_day IS NULL
    ), months AS (
        INSERT INTO private.world_months (user_id, month, first_day, last_day, steps, distance)
        SELECT e.user_id, date_trunc('month', e.date::timestamp)::date, e.first_day, e.date, e.month_steps,
               e.month_distance
        FROM month_ends e
    ), added AS (
        INSERT INTO private.world_members (user_id, slot, steps, distance, day_rows, last_active, country)
        SELECT f.user_id, f.slot, coalesce(s.steps, 0), coalesce(s.distance, 0), coalesce(s.day_rows, 0),
               s.last_active, f.country
        FROM pg_temp.world_fresh f
        LEFT JOIN (SELECT e.user_id, sum(e.month_steps)::bigint AS steps, sum(e.exact_distance) AS distance,
                          sum(e.day_rows)::bigint AS day_rows, max(e.last_active) AS last_active
                   FROM month_ends e GROUP BY e.user_id) s ON s.user_id = f.user_id
        ORDER BY f.user_id
        RETURNING slot, steps, distance, day_rows, last_active, country
    ), step_totals AS (
        -- Members by their exact total first: every level's buckets follow from these far fewer rows.
        SELECT a.steps, count(*) AS members FROM added a WHERE a.steps > 0 GROUP BY 1
    ), step_counts AS (
        INSERT INTO private.world_step_counts AS c (level, bucket, members)
        SELECT l.level, t.steps >> (4 * l.level), sum(t.members)
        FROM step_totals t, generate_series(0, 7) l(level)
        GROUP BY 1, 2 ORDER BY 1, 2
        ON CONFLICT (level, bucket) DO UPDATE SET members = c.members + EXCLUDED.members
    ), countries AS (
        INSERT INTO private.world_countries AS c (country, slot, steps, distance, day_rows)
        SELECT a.country, a.slot, sum(a.steps), sum(a.distance), sum(a.day_rows)
        FROM added a WHERE a.country IS NOT NULL
        GROUP BY 1, 2 HAVING sum(a.steps) <> 0 OR sum(a.distance) <> 0 OR sum(a.day_rows) <> 0
        ORDER BY 1, 2
        ON CONFLICT (country, slot) DO UPDATE
            SET steps = c.steps + EXCLUDED.steps, distance = c.distance + EXCLUDED.distance,
                day_rows = c.day_rows + EXCLUDED.day_rows
    ), last_active AS (
        INSERT INTO private.world_last_active AS c (day, slot, members)
        SELECT a.last_active, a.slot, count(*) FROM added a WHERE a.last_active IS NOT NULL
        GROUP BY 1, 2 ORDER BY 1, 2
        ON CONFLICT (day, slot) DO UPDATE SET members = c.members + EXCLUDED.members
    ), slots AS (
        INSERT INTO private.world_slots AS c (slot, users, steps, distance)
        SELECT a.slot, count(*), sum(a.steps), sum(a.distance) FROM added a
        GROUP BY 1 ORDER BY 1
        ON CONFLICT (slot) DO UPDATE
            SET users = c.users + EXCLUDED.users, steps = c.steps + EXCLUDED.steps,
                distance = c.distance + EXCLUDED.distance
    )
    -- Each uploaded day, and the days up to the member's next upload of that month with the same totals (only the
    -- rows before a gap make more than one).
    INSERT INTO private.world_days (user_id, date, steps, distance, month_steps, month_distance)
    SELECT t.user_id, t.date, t.steps, t.distance, t.month_steps, t.month_distance FROM days t
    UNION ALL
    SELECT g.user_id, g.date + g.after, NULL, NULL, g.month_steps, g.month_distance
    FROM (SELECT t.*, generate_series(1, t.next_day - t.date - 1) AS after FROM days t
          WHERE t.next_day > t.date + 1) g;
    DROP TABLE pg_temp.world_fresh;
    FOR k IN 1 .. coalesce(array_length(keys, 1), 0) LOOP
        EXECUTE format('ALTER TABLE %s ADD CONSTRAINT %I %s', key_tables[k], key_names[k], keys[k]);
    END LOOP;

    IF rest_users IS NOT NULL THEN
        PERFORM private.world_refresh(rest_users, rest_from, false);
    END IF;
    FOREACH definition IN ARRAY coalesce(definitions, '{}') LOOP
        EXECUTE definition;
    END LOOP;
END
$$;
REVOKE EXECUTE ON FUNCTION private.world_bulk_refresh(uuid[], date[]) FROM PUBLIC, anon, authenticated;
