-- A board is of one day or of the month to date: the app sends p_start_date only as the first day of p_date's
-- month (p_date itself on the first). Any other start is refused before a row is read, so that no range a
-- caller makes up can cost more than the running totals answer in; the world's month to date is read from them,
-- a group's from its members' own rows.

-- The first day of a board from its last day and the start asked for: the day itself without one, else the
-- first of its month, and nothing else.
CREATE FUNCTION private.board_start(p_last date, p_start_date text) RETURNS date
    LANGUAGE plpgsql IMMUTABLE
    SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    first_day date;
BEGIN
    IF p_start_date IS NULL THEN
        RETURN p_last;
    END IF;
    first_day := private.day(p_start_date, 'p_start_date');
    IF first_day <> p_last - extract(day FROM p_last)::integer + 1 THEN
        RAISE EXCEPTION 'invalid_start_date: p_start_date must be the first day of the month of p_date'
            USING ERRCODE = '22023';
    END IF;
    RETURN first_day;
END
$$;

-- Totals of a group's members from p_first to p_last, from their own rows (a group has at most 500).
CREATE FUNCTION private.group_board(p_group uuid, p_first date, p_last date)
    RETURNS TABLE (user_id uuid, steps bigint, distance double precision)
    LANGUAGE plpgsql STABLE ROWS 100
    SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    RETURN QUERY
    SELECT g.user_id, t.steps, t.distance
    FROM public.trodboard_group_members g
    CROSS JOIN LATERAL (SELECT sum(d.steps)::bigint AS steps, sum(d.distance) AS distance, count(*) AS days
                        FROM public.user_daily_stats d
                        WHERE d.user_id = g.user_id AND d.date BETWEEN p_first AND p_last OFFSET 0) t
    WHERE g.group_id = p_group AND t.days > 0;
END
$$;
REVOKE EXECUTE ON FUNCTION private.board_start(date, text), private.group_board(uuid, date, date)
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
    first_day date := private.board_start(last_day, p_start_date);
    row_cap integer := private.row_limit(p_limit, 200);
    mode text := private.rank_by(p_rank_by);
    board uuid := CASE WHEN p_group_id IS NULL THEN NULL ELSE private.uuid_param(p_group_id, 'p_group_id') END;
BEGIN
    IF board IS NOT NULL THEN
        PERFORM private.require_member(board);
    END IF;
    RETURN QUERY
    WITH candidates AS (
        SELECT c.user_id, c.steps, c.distance FROM private.world_day_top(last_day, mode, row_cap) c
        WHERE board IS NULL AND first_day = last_day
        UNION ALL
        SELECT c.user_id, c.steps, c.distance FROM private.world_month_top(last_day, mode, row_cap) c
        WHERE board IS NULL AND first_day < last_day
        UNION ALL
        SELECT c.user_id, c.steps, c.distance FROM private.group_board(board, first_day, last_day) c
        WHERE board IS NOT NULL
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

-- The caller's own place. On the world board the members ahead are counted in the ranking indexes of the day's
-- running totals (and, for the month to date, of the months whose last upload came earlier): the range of each
-- index that is counted ends at the caller's entry, so the count reads the index entries of those ahead only
-- (no table rows once the tables are vacuumed) and costs the rank, never the members below.
CREATE OR REPLACE FUNCTION public.get_trodboard_own_row(p_date text, p_rank_by text, p_group_id text DEFAULT NULL,
                                                        p_start_date text DEFAULT NULL)
    RETURNS TABLE (rank bigint, user_id uuid, display_name text, avatar_url text, country_code text, steps bigint,
                   distance double precision)
    LANGUAGE plpgsql STABLE SECURITY DEFINER
    SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    me uuid := private.require_uid();
    the_day date := private.day(p_date, 'p_date');
    from_day date := private.board_start(the_day, p_start_date);
    mode text := private.rank_by(p_rank_by);
    board uuid := CASE WHEN p_group_id IS NULL THEN NULL ELSE private.uuid_param(p_group_id, 'p_group_id') END;
    my_steps bigint;
    my_distance double precision;
    ahead bigint;
    earlier integer;
BEGIN
    IF board IS NOT NULL THEN
        PERFORM private.require_member(board);
    END IF;

    IF board IS NULL AND from_day = the_day THEN
        -- The world board of one day: the members with a row of that day.
        SELECT w.steps, w.distance INTO my_steps, my_distance FROM private.world_days w
        WHERE w.user_id = me AND w.date = the_day AND w.steps IS NOT NULL;
        IF NOT FOUND THEN
            RETURN;
        END IF;
        IF mode = 'distance' THEN
            SELECT count(*) INTO ahead FROM private.world_days w
            WHERE w.date = the_day AND w.steps IS NOT NULL
              AND w.distance >= my_distance
              AND (w.distance > my_distance OR w.steps > my_steps OR (w.steps = my_steps AND w.user_id < me));
        ELSE
            SELECT count(*) INTO ahead FROM private.world_days w
            WHERE w.date = the_day AND w.steps IS NOT NULL
              AND w.steps >= my_steps
              AND (w.steps > my_steps OR w.distance > my_distance OR (w.distance = my_distance AND w.user_id < me));
        END IF;
    ELSIF board IS NULL THEN
        -- The world board's month to date: the members with a row of that day hold their totals up to it, and
        -- those whose last upload of the month came before it hold the month's.
        SELECT w.month_steps, w.month_distance INTO my_steps, my_distance FROM private.world_days w
        WHERE w.user_id = me AND w.date = the_day;
        IF NOT FOUND THEN
            SELECT m.steps, m.distance INTO my_steps, my_distance FROM private.world_months m
            WHERE m.user_id = me AND m.month = from_day AND m.last_day < the_day;
            IF NOT FOUND THEN
                RETURN;
            END IF;
        END IF;
        -- The months that ended earlier are counted a last day at a time, each a range of its index that ends
        -- at the caller's totals.
        IF mode = 'distance' THEN
            SELECT count(*) INTO ahead FROM private.world_days w
            WHERE w.date = the_day AND w.month_distance >= my_distance
              AND (w.month_distance > my_distance OR w.month_steps > my_steps
                   OR (w.month_steps = my_steps AND w.user_id < me));
            FOR earlier IN 1 .. the_day - from_day LOOP
                ahead := ahead + (SELECT count(*) FROM private.world_months m
                                  WHERE m.month = from_day AND m.last_day = the_day - earlier
                                    AND m.distance >= my_distance
                                    AND (m.distance > my_distance OR m.steps > my_steps
                                         OR (m.steps = my_steps AND m.user_id < me)));
            END LOOP;
        ELSE
            SELECT count(*) INTO ahead FROM private.world_days w
            WHERE w.date = the_day AND w.month_steps >= my_steps
              AND (w.month_steps > my_steps OR w.month_distance > my_distance
                   OR (w.month_distance = my_distance AND w.user_id < me));
            FOR earlier IN 1 .. the_day - from_day LOOP
                ahead := ahead + (SELECT count(*) FROM private.world_months m
                                  WHERE m.month = from_day AND m.last_day = the_day - earlier
                                    AND m.steps >= my_steps
                                    AND (m.steps > my_steps OR m.distance > my_distance
                                         OR (m.distance = my_distance AND m.user_id < me)));
            END LOOP;
        END IF;
    ELSE
        -- A group's board: its members' own rows, ranked whole as get_trodboard ranks them.
        SELECT r.rank - 1, r.steps, r.distance INTO ahead, my_steps, my_distance
        FROM (SELECT row_number() OVER (ORDER BY
                         CASE WHEN mode = 'distance' THEN c.distance ELSE c.steps END DESC,
                         CASE WHEN mode = 'distance' THEN c.steps ELSE c.distance END DESC,
                         c.user_id) AS rank,
                     c.user_id, c.steps, c.distance
              FROM private.group_board(board, from_day, the_day) c) r
        WHERE r.user_id = me;
        IF NOT FOUND THEN
            RETURN;
        END IF;
    END IF;

    RETURN QUERY
    SELECT ahead + 1, me, p.display_name, p.avatar_url, p.country_code, my_steps, my_distance
    FROM (SELECT 1) one LEFT JOIN public.profiles p ON p.id = me;
END
$$;

DROP FUNCTION private.world_range_top(date, date, text, integer);
DROP FUNCTION private.summed_board(uuid, date, date);
