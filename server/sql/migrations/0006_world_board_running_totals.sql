-- Distances are kilometres, as the app sends them. Earlier demo seeds stored metres, which ranked every real user
-- below the demo members on distance. Demo members are the only accounts with name-based (version 5) ids, and of
-- their rows only those with more than 0.1 of a distance unit a step (a step is about 0.7 m, so 0.0007 km) are
-- metres.
UPDATE public.user_daily_stats
SET distance = round((distance / 1000)::numeric, 4)::double precision
WHERE substr(user_id::text, 15, 1) = '5' AND distance > steps * 0.1;

-- The world board's running totals, kept in step with the daily rows and the membership in the transaction that
-- changes them, so that a board, the month winners, a streak, the world totals and the countries read only about
-- as many rows as they answer, however many members there are. Group boards read their members' own rows.

-- One row per world member and day, from the member's first to last uploaded day of each month: that day's figures
-- (null on a day between two uploads) and the month's totals up to and including it.
CREATE TABLE private.world_days (
    user_id uuid NOT NULL,
    date date NOT NULL,
    steps bigint,
    distance double precision,
    month_steps bigint NOT NULL,
    month_distance double precision NOT NULL,
    PRIMARY KEY (user_id, date)
);
CREATE INDEX world_days_by_steps ON private.world_days (date, steps DESC, distance DESC, user_id)
    WHERE steps IS NOT NULL;
CREATE INDEX world_days_by_distance ON private.world_days (date, distance DESC, steps DESC, user_id)
    WHERE steps IS NOT NULL;
CREATE INDEX world_days_month_by_steps ON private.world_days (date, month_steps DESC, month_distance DESC, user_id);
CREATE INDEX world_days_month_by_distance ON private.world_days (date, month_distance DESC, month_steps DESC, user_id);

-- A world member's month: its first and last uploaded day and its totals. A month-to-date board of a day after a
-- member's last upload takes the member from here.
CREATE TABLE private.world_months (
    user_id uuid NOT NULL,
    month date NOT NULL,
    first_day date NOT NULL,
    last_day date NOT NULL,
    steps bigint NOT NULL,
    distance double precision NOT NULL,
    PRIMARY KEY (user_id, month)
);
CREATE INDEX world_months_by_steps ON private.world_months (month, last_day, steps DESC, distance DESC, user_id);
CREATE INDEX world_months_by_distance ON private.world_months (month, last_day, distance DESC, steps DESC, user_id);

-- Each world member's all-time figures, and what it adds to the counts below (distances in exact sums, so that
-- adding and taking away never drifts).
CREATE TABLE private.world_members (
    user_id uuid PRIMARY KEY,
    slot smallint NOT NULL,
    steps bigint NOT NULL,
    distance numeric NOT NULL,
    day_rows bigint NOT NULL,
    last_active date,
    country text
);
CREATE INDEX world_members_by_steps ON private.world_members (steps, user_id) WHERE steps > 0;

-- The world's totals split in slots (a member always adds to its own), so that uploads of different members seldom
-- wait for one another's row.
CREATE TABLE private.world_slots (
    slot smallint PRIMARY KEY,
    users bigint NOT NULL,
    steps bigint NOT NULL,
    distance numeric NOT NULL
);
CREATE TABLE private.world_countries (
    country text NOT NULL,
    slot smallint NOT NULL,
    steps bigint NOT NULL,
    distance numeric NOT NULL,
    day_rows bigint NOT NULL,
    PRIMARY KEY (country, slot)
);
-- Members by the last day with steps.
CREATE TABLE private.world_last_active (
    day date NOT NULL,
    slot smallint NOT NULL,
    members bigint NOT NULL,
    PRIMARY KEY (day, slot)
);
-- How many members have each all-time step total, at eight levels (a level's bucket is the total shifted right by
-- four bits a level): a member's rank adds at most fifteen buckets a level.
CREATE TABLE private.world_step_counts (
    level smallint NOT NULL,
    bucket bigint NOT NULL,
    members bigint NOT NULL,
    PRIMARY KEY (level, bucket)
);
ALTER TABLE private.world_days ENABLE ROW LEVEL SECURITY;
ALTER TABLE private.world_months ENABLE ROW LEVEL SECURITY;
ALTER TABLE private.world_members ENABLE ROW LEVEL SECURITY;
ALTER TABLE private.world_slots ENABLE ROW LEVEL SECURITY;
ALTER TABLE private.world_countries ENABLE ROW LEVEL SECURITY;
ALTER TABLE private.world_last_active ENABLE ROW LEVEL SECURITY;
ALTER TABLE private.world_step_counts ENABLE ROW LEVEL SECURITY;

-- Brings the running totals of these users up to date with their rows, membership and country; their daily
-- figures from the month of the paired day on ('-infinity': all, 'infinity': none). Set-based, for one upload as
-- for a million seeded members. Shared counters change in key order, so concurrent calls cannot deadlock; calls
-- for one member take turns unless the caller holds the daily tables already (p_take_turns false).
CREATE FUNCTION private.world_refresh(p_users uuid[], p_from date[], p_take_turns boolean DEFAULT true) RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    before private.world_members[];
    after private.world_members[];
    scope_users uuid[];
    scope_months date[];
    member_users uuid[];
    member_months date[];
BEGIN
    -- Two uploads of one member at once take turns: each rebuilds that member's days from what it sees.
    IF p_take_turns THEN
        PERFORM 1 FROM public.trodboard_members m WHERE m.user_id = ANY (p_users) ORDER BY m.user_id FOR UPDATE;
    END IF;
    SELECT array_agg(w) INTO before
    FROM private.world_members w WHERE w.user_id = ANY (p_users);
    SELECT array_agg(ROW(m.user_id, (get_byte(uuid_send(m.user_id), 15) % 16)::smallint, coalesce(s.steps, 0),
                         coalesce(s.distance, 0), coalesce(s.day_rows, 0), s.last_active,
                         upper(p.country_code))::private.world_members)
    INTO after
    FROM public.trodboard_members m
    LEFT JOIN public.profiles p ON p.id = m.user_id
    LEFT JOIN (SELECT d.user_id, sum(d.steps)::bigint AS steps, sum(d.distance::numeric) AS distance,
                      count(*) AS day_rows, max(d.date) FILTER (WHERE d.steps > 0) AS last_active
               FROM public.user_daily_stats d WHERE d.user_id = ANY (p_users)
               GROUP BY d.user_id) s ON s.user_id = m.user_id
    WHERE m.user_id = ANY (p_users);

    INSERT INTO private.world_step_counts AS c (level, bucket, members)
    SELECT level, bucket, sum(change) FROM (
        SELECT l.level, b.steps >> (4 * l.level) AS bucket, -1 AS change
        FROM unnest(before) b, generate_series(0, 7) l(level) WHERE b.steps > 0
        UNION ALL
        SELECT l.level, a.steps >> (4 * l.level), 1
        FROM unnest(after) a, generate_series(0, 7) l(level) WHERE a.steps > 0) changes
    GROUP BY level, bucket HAVING sum(change) <> 0
    ORDER BY level, bucket
    ON CONFLICT (level, bucket) DO UPDATE SET members = c.members + EXCLUDED.members;

    INSERT INTO private.world_countries AS c (country, slot, steps, distance, day_rows)
    SELECT country, slot, sum(steps), sum(distance), sum(day_rows) FROM (
        SELECT b.country, b.slot, -b.steps AS steps, -b.distance AS distance, -b.day_rows AS day_rows
        FROM unnest(before) b WHERE b.country IS NOT NULL
        UNION ALL
        SELECT a.country, a.slot, a.steps, a.distance, a.day_rows FROM unnest(after) a WHERE a.country IS NOT NULL) changes
    GROUP BY country, slot HAVING sum(steps) <> 0 OR sum(distance) <> 0 OR sum(day_rows) <> 0
    ORDER BY country, slot
    ON CONFLICT (country, slot) DO UPDATE
        SET steps = c.steps + EXCLUDED.steps, distance = c.distance + EXCLUDED.distance,
            day_rows = c.day_rows + EXCLUDED.day_rows;

    INSERT INTO private.world_last_active AS c (day, slot, members)
    SELECT day, slot, sum(change) FROM (
        SELECT b.last_active AS day, b.slot, -1 AS change FROM unnest(before) b WHERE b.last_active IS NOT NULL
        UNION ALL
        SELECT a.last_active, a.slot, 1 FROM unnest(after) a WHERE a.last_active IS NOT NULL) changes
    GROUP BY day, slot HAVING sum(change) <> 0
    ORDER BY day, slot
    ON CONFLICT (day, slot) DO UPDATE SET members = c.members + EXCLUDED.members;

    INSERT INTO private.world_slots AS c (slot, users, steps, distance)
    SELECT slot, sum(users), sum(steps), sum(distance) FROM (
        SELECT b.slot, -1 AS users, -b.steps AS steps, -b.distance AS distance FROM unnest(before) b
        UNION ALL
        SELECT a.slot, 1, a.steps, a.distance FROM unnest(after) a) changes
    GROUP BY slot HAVING sum(users) <> 0 OR sum(steps) <> 0 OR sum(distance) <> 0
    ORDER BY slot
    ON CONFLICT (slot) DO UPDATE
        SET users = c.users + EXCLUDED.users, steps = c.steps + EXCLUDED.steps,
            distance = c.distance + EXCLUDED.distance;

    DELETE FROM private.world_members w
    WHERE w.user_id = ANY (p_users) AND NOT EXISTS (SELECT 1 FROM unnest(after) a WHERE a.user_id = w.user_id);
    INSERT INTO private.world_members AS w SELECT * FROM unnest(after) a ORDER BY a.user_id
    ON CONFLICT (user_id) DO UPDATE
        SET steps = EXCLUDED.steps, distance = EXCLUDED.distance, day_rows = EXCLUDED.day_rows,
            last_active = EXCLUDED.last_active, country = EXCLUDED.country
        WHERE (w.steps, w.distance, w.day_rows, w.last_active, w.country)
              IS DISTINCT FROM (EXCLUDED.steps, EXCLUDED.distance, EXCLUDED.day_rows, EXCLUDED.last_active,
                                EXCLUDED.country);

    -- The daily figures: months from the first changed one are rebuilt from the rows.
    SELECT array_agg(s.user_id), array_agg(s.from_month),
           array_agg(s.user_id) FILTER (WHERE s.member), array_agg(s.from_month) FILTER (WHERE s.member)
    INTO scope_users, scope_months, member_users, member_months
    FROM (SELECT i.user_id, date_trunc('month', min(i.from_day))::date AS from_month,
                 bool_or(a.user_id IS NOT NULL) AS member
          FROM unnest(p_users, p_from) i(user_id, from_day)
          LEFT JOIN unnest(after) a ON a.user_id = i.user_id
          WHERE i.from_day < 'infinity'
          GROUP BY i.user_id) s;
    DELETE FROM private.world_months w USING unnest(scope_users, scope_months) r(user_id, from_month)
    WHERE w.user_id = r.user_id AND w.month >= r.from_month;
    DELETE FROM private.world_days w USING unnest(scope_users, scope_months) r(user_id, from_month)
    WHERE w.user_id = r.user_id AND w.date >= r.from_month;
    INSERT INTO private.world_months (user_id, month, first_day, last_day, steps, distance)
    SELECT d.user_id, date_trunc('month', d.date::timestamp)::date, min(d.date), max(d.date), sum(d.steps)::bigint,
           sum(d.distance)
    FROM unnest(member_users, member_months) r(user_id, from_month)
    JOIN public.user_daily_stats d ON d.user_id = r.user_id AND d.date >= r.from_month
    GROUP BY d.user_id, date_trunc('month', d.date::timestamp);
    -- Each uploaded day with the month's totals up to it, and the days up to the member's next upload of that
    -- month with the same totals.
    INSERT INTO private.world_days (user_id, date, steps, distance, month_steps, month_distance)
    SELECT t.user_id, g.day::date, CASE WHEN g.day = t.date THEN t.steps END,
           CASE WHEN g.day = t.date THEN t.distance END, t.month_steps, t.month_distance
    FROM (SELECT d.user_id, d.date, d.steps, d.distance,
                 sum(d.steps) OVER running AS month_steps, sum(d.distance) OVER running AS month_distance,
                 lead(d.date) OVER running AS next_day
          FROM unnest(member_users, member_months) r(user_id, from_month)
          JOIN public.user_daily_stats d ON d.user_id = r.user_id AND d.date >= r.from_month
          WINDOW running AS (PARTITION BY d.user_id, date_trunc('month', d.date::timestamp) ORDER BY d.date)) t
    CROSS JOIN LATERAL generate_series(t.date, coalesce(t.next_day - 1, t.date), interval '1 day') g(day);
END
$$;

-- The same for very many users at once (a seed, the first build): the ranking indexes are built
-- again once at the end, which is many times faster than growing them a row at a time.
CREATE FUNCTION private.world_bulk_refresh(p_users uuid[], p_from date[]) RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, public, pg_temp
    SET work_mem = '256MB'
    SET maintenance_work_mem = '512MB'
    SET max_parallel_maintenance_workers = 4
AS $$
DECLARE
    definitions text[];
    names text[];
    definition text;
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
    -- Dropping the indexes holds the tables: no other refresh runs meanwhile.
    PERFORM private.world_refresh(p_users, p_from, false);
    FOREACH definition IN ARRAY coalesce(definitions, '{}') LOOP
        EXECUTE definition;
    END LOOP;
END
$$;

-- The triggers: each statement that changes daily rows, the membership or a country refreshes the users it
-- touched, once. Rows rewritten with the same figures change nothing.
CREATE FUNCTION private.world_days_changed() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    -- Each statement names only the transition tables its trigger has.
    IF TG_OP = 'INSERT' THEN
        PERFORM private.world_refresh(array_agg(c.user_id), array_agg(c.from_day))
        FROM (SELECT n.user_id, min(n.date) AS from_day FROM new_rows n GROUP BY n.user_id) c
        HAVING count(*) > 0;
    ELSIF TG_OP = 'DELETE' THEN
        PERFORM private.world_refresh(array_agg(c.user_id), array_agg(c.from_day))
        FROM (SELECT o.user_id, min(o.date) AS from_day FROM old_rows o GROUP BY o.user_id) c
        HAVING count(*) > 0;
    ELSE
        PERFORM private.world_refresh(array_agg(c.user_id), array_agg(c.from_day))
        FROM (SELECT changed.user_id, min(changed.date) AS from_day FROM (
                  (SELECT n.user_id, n.date, n.steps, n.distance FROM new_rows n
                   EXCEPT ALL SELECT o.user_id, o.date, o.steps, o.distance FROM old_rows o)
                  UNION ALL
                  (SELECT o.user_id, o.date, o.steps, o.distance FROM old_rows o
                   EXCEPT ALL SELECT n.user_id, n.date, n.steps, n.distance FROM new_rows n)) changed
              GROUP BY changed.user_id) c
        HAVING count(*) > 0;
    END IF;
    RETURN NULL;
END
$$;
CREATE FUNCTION private.world_members_changed() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF TG_OP = 'INSERT' THEN
        PERFORM private.world_refresh(array_agg(n.user_id), array_agg('-infinity'::date))
        FROM new_rows n HAVING count(*) > 0;
    ELSIF TG_OP = 'DELETE' THEN
        PERFORM private.world_refresh(array_agg(o.user_id), array_agg('-infinity'::date))
        FROM old_rows o HAVING count(*) > 0;
    ELSE
        PERFORM private.world_refresh(array_agg(c.user_id), array_agg('-infinity'::date))
        FROM ((SELECT n.user_id FROM new_rows n EXCEPT SELECT o.user_id FROM old_rows o)
              UNION (SELECT o.user_id FROM old_rows o EXCEPT SELECT n.user_id FROM new_rows n)) c
        HAVING count(*) > 0;
    END IF;
    RETURN NULL;
END
$$;
CREATE FUNCTION private.world_countries_changed() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    PERFORM private.world_refresh(array_agg(n.id), array_agg('infinity'::date))
    FROM new_rows n JOIN old_rows o ON o.id = n.id
    JOIN private.world_members w ON w.user_id = n.id
    WHERE upper(n.country_code) IS DISTINCT FROM upper(o.country_code)
    HAVING count(*) > 0;
    RETURN NULL;
END
$$;
-- A truncated table leaves nothing to take away one by one: start again from what remains.
CREATE FUNCTION private.world_rebuild() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    TRUNCATE private.world_days, private.world_months, private.world_members, private.world_slots,
             private.world_countries, private.world_last_active, private.world_step_counts;
    PERFORM private.world_refresh(array_agg(m.user_id), array_agg('-infinity'::date))
    FROM public.trodboard_members m HAVING count(*) > 0;
    RETURN NULL;
END
$$;
REVOKE EXECUTE ON FUNCTION private.world_refresh(uuid[], date[], boolean), private.world_bulk_refresh(uuid[], date[]),
    private.world_days_changed(), private.world_members_changed(), private.world_countries_changed(),
    private.world_rebuild()
    FROM PUBLIC, anon, authenticated;

CREATE TRIGGER world_days_inserted AFTER INSERT ON public.user_daily_stats
    REFERENCING NEW TABLE AS new_rows FOR EACH STATEMENT EXECUTE FUNCTION private.world_days_changed();
CREATE TRIGGER world_days_updated AFTER UPDATE ON public.user_daily_stats
    REFERENCING OLD TABLE AS old_rows NEW TABLE AS new_rows
    FOR EACH STATEMENT EXECUTE FUNCTION private.world_days_changed();
CREATE TRIGGER world_days_deleted AFTER DELETE ON public.user_daily_stats
    REFERENCING OLD TABLE AS old_rows FOR EACH STATEMENT EXECUTE FUNCTION private.world_days_changed();
CREATE TRIGGER world_days_truncated AFTER TRUNCATE ON public.user_daily_stats
    FOR EACH STATEMENT EXECUTE FUNCTION private.world_rebuild();
CREATE TRIGGER world_members_joined AFTER INSERT ON public.trodboard_members
    REFERENCING NEW TABLE AS new_rows FOR EACH STATEMENT EXECUTE FUNCTION private.world_members_changed();
CREATE TRIGGER world_members_changed AFTER UPDATE ON public.trodboard_members
    REFERENCING OLD TABLE AS old_rows NEW TABLE AS new_rows
    FOR EACH STATEMENT EXECUTE FUNCTION private.world_members_changed();
CREATE TRIGGER world_members_left AFTER DELETE ON public.trodboard_members
    REFERENCING OLD TABLE AS old_rows FOR EACH STATEMENT EXECUTE FUNCTION private.world_members_changed();
CREATE TRIGGER world_members_truncated AFTER TRUNCATE ON public.trodboard_members
    FOR EACH STATEMENT EXECUTE FUNCTION private.world_rebuild();
CREATE TRIGGER world_countries_changed AFTER UPDATE ON public.profiles
    REFERENCING OLD TABLE AS old_rows NEW TABLE AS new_rows
    FOR EACH STATEMENT EXECUTE FUNCTION private.world_countries_changed();

-- The running totals of what is there already.
SELECT private.world_bulk_refresh(array_agg(m.user_id), array_agg('-infinity'::date))
FROM public.trodboard_members m HAVING count(*) > 0;

-- A day's winner of a board: the top row by the rank mode (the other measure, then the id, break ties), when it
-- walked at all. The world board reads its index; a group board its members' rows of that day.
CREATE FUNCTION private.day_winner(p_group uuid, p_rank_by text, p_day date)
    RETURNS TABLE (user_id uuid, steps bigint, distance double precision)
    LANGUAGE plpgsql STABLE ROWS 1
    SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF p_group IS NOT NULL THEN
        RETURN QUERY
        SELECT s.user_id, s.steps, s.distance
        FROM public.trodboard_group_members g
        CROSS JOIN LATERAL (SELECT d.user_id, d.steps, d.distance FROM public.user_daily_stats d
                            WHERE d.user_id = g.user_id AND d.date = p_day OFFSET 0) s
        WHERE g.group_id = p_group AND (s.steps > 0 OR s.distance > 0)
        ORDER BY CASE WHEN p_rank_by = 'distance' THEN s.distance ELSE s.steps END DESC,
                 CASE WHEN p_rank_by = 'distance' THEN s.steps ELSE s.distance END DESC,
                 s.user_id
        LIMIT 1;
    ELSIF p_rank_by = 'distance' THEN
        RETURN QUERY
        SELECT t.user_id, t.steps, t.distance
        FROM (SELECT w.user_id, w.steps, w.distance FROM private.world_days w
              WHERE w.date = p_day AND w.steps IS NOT NULL
              ORDER BY w.distance DESC, w.steps DESC, w.user_id LIMIT 1) t
        WHERE t.steps > 0 OR t.distance > 0;
    ELSE
        RETURN QUERY
        SELECT t.user_id, t.steps, t.distance
        FROM (SELECT w.user_id, w.steps, w.distance FROM private.world_days w
              WHERE w.date = p_day AND w.steps IS NOT NULL
              ORDER BY w.steps DESC, w.distance DESC, w.user_id LIMIT 1) t
        WHERE t.steps > 0 OR t.distance > 0;
    END IF;
END
$$;

-- The first p_limit world members of a day by the rank mode (unordered: the caller ranks them).
CREATE FUNCTION private.world_day_top(p_day date, p_rank_by text, p_limit integer)
    RETURNS TABLE (user_id uuid, steps bigint, distance double precision)
    LANGUAGE plpgsql STABLE ROWS 100
    SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF p_rank_by = 'distance' THEN
        RETURN QUERY
        SELECT w.user_id, w.steps, w.distance FROM private.world_days w
        WHERE w.date = p_day AND w.steps IS NOT NULL
        ORDER BY w.distance DESC, w.steps DESC, w.user_id LIMIT p_limit;
    ELSE
        RETURN QUERY
        SELECT w.user_id, w.steps, w.distance FROM private.world_days w
        WHERE w.date = p_day AND w.steps IS NOT NULL
        ORDER BY w.steps DESC, w.distance DESC, w.user_id LIMIT p_limit;
    END IF;
END
$$;

-- Candidates for the first p_limit world members of the month up to p_day: those who uploaded on p_day or later
-- in the month, from that day's running totals, and for each earlier day those whose last upload of the month it
-- was. Together they hold the top p_limit; the caller ranks them.
CREATE FUNCTION private.world_month_top(p_day date, p_rank_by text, p_limit integer)
    RETURNS TABLE (user_id uuid, steps bigint, distance double precision)
    LANGUAGE plpgsql STABLE ROWS 100
    SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    month_start date := date_trunc('month', p_day)::date;
BEGIN
    IF p_rank_by = 'distance' THEN
        RETURN QUERY
        (SELECT w.user_id, w.month_steps, w.month_distance FROM private.world_days w WHERE w.date = p_day
         ORDER BY w.month_distance DESC, w.month_steps DESC, w.user_id LIMIT p_limit)
        UNION ALL
        SELECT m.user_id, m.steps, m.distance
        FROM generate_series(month_start, p_day - 1, interval '1 day') g(day)
        CROSS JOIN LATERAL (SELECT t.user_id, t.steps, t.distance FROM private.world_months t
                            WHERE t.month = month_start AND t.last_day = g.day::date
                            ORDER BY t.distance DESC, t.steps DESC, t.user_id LIMIT p_limit) m;
    ELSE
        RETURN QUERY
        (SELECT w.user_id, w.month_steps, w.month_distance FROM private.world_days w WHERE w.date = p_day
         ORDER BY w.month_steps DESC, w.month_distance DESC, w.user_id LIMIT p_limit)
        UNION ALL
        SELECT m.user_id, m.steps, m.distance
        FROM generate_series(month_start, p_day - 1, interval '1 day') g(day)
        CROSS JOIN LATERAL (SELECT t.user_id, t.steps, t.distance FROM private.world_months t
                            WHERE t.month = month_start AND t.last_day = g.day::date
                            ORDER BY t.steps DESC, t.distance DESC, t.user_id LIMIT p_limit) m;
    END IF;
END
$$;

-- Totals of a board's users from first_day to last_day: a group's members from their own rows; the world board
-- for a range that does not start on the first of its month (the app never asks for one) by summing the days.
CREATE FUNCTION private.summed_board(p_group uuid, p_first date, p_last date)
    RETURNS TABLE (user_id uuid, steps bigint, distance double precision)
    LANGUAGE plpgsql STABLE ROWS 100
    SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF p_group IS NOT NULL THEN
        RETURN QUERY
        SELECT g.user_id, t.steps, t.distance
        FROM public.trodboard_group_members g
        CROSS JOIN LATERAL (SELECT sum(d.steps)::bigint AS steps, sum(d.distance) AS distance, count(*) AS days
                            FROM public.user_daily_stats d
                            WHERE d.user_id = g.user_id AND d.date BETWEEN p_first AND p_last OFFSET 0) t
        WHERE g.group_id = p_group AND t.days > 0;
    ELSE
        RETURN QUERY
        SELECT s.user_id, sum(s.steps)::bigint, sum(s.distance)
        FROM public.user_daily_stats s
        JOIN public.trodboard_members m ON m.user_id = s.user_id
        WHERE s.date BETWEEN p_first AND p_last
        GROUP BY s.user_id;
    END IF;
END
$$;

-- A world member's all-time rank by steps among those with any (ties by id), from the step counts.
CREATE FUNCTION private.world_rank(p_steps bigint, p_user uuid) RETURNS bigint
    LANGUAGE sql STABLE
    SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT CASE WHEN p_steps > 0 THEN
        1 + (SELECT count(*) FROM private.world_members w
             WHERE w.steps = p_steps AND w.steps > 0 AND w.user_id < p_user)
          + (SELECT coalesce(sum(c.members), 0)::bigint
             FROM generate_series(0, 7) l(level)
             JOIN private.world_step_counts c
               ON c.level = l.level AND c.bucket > p_steps >> (4 * l.level)
              AND c.bucket <= CASE WHEN l.level = 7 THEN 9223372036854775807
                                   ELSE ((p_steps >> (4 * l.level + 4)) << 4) + 15 END)
    END
$$;
REVOKE EXECUTE ON FUNCTION private.day_winner(uuid, text, date), private.world_day_top(date, text, integer),
    private.world_month_top(date, text, integer), private.summed_board(uuid, date, date),
    private.world_rank(bigint, uuid)
    FROM PUBLIC, anon, authenticated;

CREATE OR REPLACE FUNCTION public.get_trodboard(p_date text, p_limit integer, p_rank_by text,
                                                p_group_id text DEFAULT NULL, p_start_date text DEFAULT NULL)
    RETURNS TABLE (rank bigint, user_id uuid, display_name text, avatar_url text, country_code text, steps bigint,
                   distance double precision)
    LANGUAGE plpgsql STABLE SECURITY DEFINER
    SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    last_day date := private.day(p_date, 'p_date');
    first_day date := CASE WHEN p_start_date IS NULL THEN last_day ELSE private.day(p_start_date, 'p_start_date') END;
    row_cap integer := private.row_limit(p_limit, 200);
    mode text := private.rank_by(p_rank_by);
    board uuid := CASE WHEN p_group_id IS NULL THEN NULL ELSE private.uuid_param(p_group_id, 'p_group_id') END;
BEGIN
    IF first_day > last_day OR last_day - first_day > 30 THEN
        RAISE EXCEPTION 'invalid_day: p_start_date' USING ERRCODE = '22023';
    END IF;
    IF board IS NOT NULL THEN
        PERFORM private.require_member(board);
    END IF;
    RETURN QUERY
    WITH candidates AS (
        SELECT c.user_id, c.steps, c.distance FROM private.world_day_top(last_day, mode, row_cap) c
        WHERE board IS NULL AND first_day = last_day
        UNION ALL
        SELECT c.user_id, c.steps, c.distance FROM private.world_month_top(last_day, mode, row_cap) c
        WHERE board IS NULL AND first_day < last_day AND first_day = date_trunc('month', last_day)::date
        UNION ALL
        SELECT c.user_id, c.steps, c.distance FROM private.summed_board(board, first_day, last_day) c
        WHERE board IS NOT NULL OR (first_day < last_day AND first_day <> date_trunc('month', last_day)::date)
    ), ranked AS (
        SELECT row_number() OVER (ORDER BY
                   CASE WHEN mode = 'distance' THEN c.distance ELSE c.steps END DESC,
                   CASE WHEN mode = 'distance' THEN c.steps ELSE c.distance END DESC,
                   c.user_id) AS rank,
               c.user_id, c.steps, c.distance
        FROM candidates c
    )
    -- Each row's profile by its key (a join may read every profile when the planner misjudges a board's size).
    SELECT r.rank, r.user_id, (r.profile).display_name, (r.profile).avatar_url, (r.profile).country_code, r.steps,
           r.distance
    FROM (SELECT k.*, (SELECT p FROM public.profiles p WHERE p.id = k.user_id) AS profile
          FROM ranked k WHERE k.rank <= row_cap OFFSET 0) r
    ORDER BY r.rank;
END
$$;

CREATE OR REPLACE FUNCTION public.get_trodboard_month_winners(p_year integer, p_month integer, p_rank_by text,
                                                              p_group_id text DEFAULT NULL)
    RETURNS TABLE (date date, user_id uuid, display_name text, avatar_url text, country_code text, steps bigint,
                   distance double precision)
    LANGUAGE plpgsql STABLE SECURITY DEFINER
    SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    mode text := private.rank_by(p_rank_by);
    board uuid := CASE WHEN p_group_id IS NULL THEN NULL ELSE private.uuid_param(p_group_id, 'p_group_id') END;
    first_day date;
BEGIN
    IF p_year IS NULL OR p_year NOT BETWEEN 2000 AND 2200 OR p_month IS NULL OR p_month NOT BETWEEN 1 AND 12 THEN
        RAISE EXCEPTION 'invalid_month' USING ERRCODE = '22023';
    END IF;
    IF board IS NOT NULL THEN
        PERFORM private.require_member(board);
    END IF;
    first_day := make_date(p_year, p_month, 1);
    RETURN QUERY
    SELECT w.day, w.user_id, (w.profile).display_name, (w.profile).avatar_url, (w.profile).country_code, w.steps,
           w.distance
    FROM (SELECT g.day::date AS day, d.user_id, d.steps, d.distance,
                 (SELECT p FROM public.profiles p WHERE p.id = d.user_id) AS profile
          FROM generate_series(first_day, first_day + interval '1 month' - interval '1 day', interval '1 day') g(day)
          CROSS JOIN LATERAL private.day_winner(board, mode, g.day::date) d
          OFFSET 0) w
    ORDER BY w.day;
END
$$;

CREATE OR REPLACE FUNCTION public.get_trodboard_streak(p_as_of_date text, p_rank_by text, p_group_id text DEFAULT NULL)
    RETURNS TABLE (user_id uuid, streak integer)
    LANGUAGE plpgsql STABLE SECURITY DEFINER
    SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    as_of date := private.day(p_as_of_date, 'p_as_of_date');
    mode text := private.rank_by(p_rank_by);
    board uuid := CASE WHEN p_group_id IS NULL THEN NULL ELSE private.uuid_param(p_group_id, 'p_group_id') END;
    champion uuid;
    winner uuid;
    days integer := 0;
BEGIN
    IF board IS NOT NULL THEN
        PERFORM private.require_member(board);
    END IF;
    -- Back from the day, at most a year, while the same member wins.
    WHILE days <= 365 LOOP
        SELECT w.user_id INTO winner FROM private.day_winner(board, mode, as_of - days) w;
        EXIT WHEN NOT FOUND OR (champion IS NOT NULL AND winner <> champion);
        champion := winner;
        days := days + 1;
    END LOOP;
    IF champion IS NOT NULL THEN
        RETURN QUERY SELECT champion, days;
    END IF;
END
$$;

CREATE OR REPLACE FUNCTION public.get_world_stats()
    RETURNS TABLE (total_users bigint, active_users bigint, all_time_steps bigint,
                   all_time_distance double precision, my_steps bigint, my_rank bigint)
    LANGUAGE sql STABLE SECURITY DEFINER
    SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT (SELECT coalesce(sum(s.users), 0)::bigint FROM private.world_slots s),
           (SELECT coalesce(sum(a.members), 0)::bigint FROM private.world_last_active a
            WHERE a.day >= current_date - 30),
           (SELECT coalesce(sum(s.steps), 0)::bigint FROM private.world_slots s),
           (SELECT coalesce(sum(s.distance), 0)::double precision FROM private.world_slots s),
           me.steps,
           private.world_rank(me.steps, me.user_id)
    FROM (SELECT auth.uid() AS id) caller
    LEFT JOIN private.world_members me ON me.user_id = caller.id AND me.steps > 0
$$;

CREATE OR REPLACE FUNCTION public.get_top_countries(p_limit integer)
    RETURNS TABLE (country_code text, total_steps bigint, total_distance double precision)
    LANGUAGE plpgsql STABLE SECURITY DEFINER
    SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    row_cap integer := private.row_limit(p_limit, 1000);
BEGIN
    RETURN QUERY
    SELECT c.country, sum(c.steps)::bigint, sum(c.distance)::double precision
    FROM private.world_countries c
    GROUP BY c.country
    HAVING sum(c.day_rows) > 0
    ORDER BY 2 DESC, 1
    LIMIT row_cap;
END
$$;

DROP FUNCTION private.daily_winners(uuid, text, date, date);
DROP FUNCTION private.board_users(uuid);
