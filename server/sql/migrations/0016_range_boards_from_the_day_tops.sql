-- A world board of a range that starts inside a month summed every member's days of the range. Its first rows
-- are found instead from the tops of the range's days, each read from its ranking index and deeper only while a
-- member not read yet could still reach the board: such a member's total is at most the sum, over the days read
-- to their depth, of the last value read.

-- Members who may be among the first p_limit of the world board from p_first to p_last by the rank mode, each
-- with their totals of the range (unordered: the caller ranks them).
CREATE FUNCTION private.world_range_top(p_first date, p_last date, p_rank_by text, p_limit integer)
    RETURNS TABLE (user_id uuid, steps bigint, distance double precision)
    LANGUAGE plpgsql STABLE ROWS 100
    SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    depth integer := greatest(p_limit, 1);
    users uuid[];
    bound double precision;
    complete boolean;
    cut double precision;
BEGIN
    LOOP
        SELECT array_agg(DISTINCT r.user_id), coalesce(sum(r.value) FILTER (WHERE r.n = depth), 0),
               NOT coalesce(bool_or(r.n = depth), false)
        INTO users, bound, complete
        FROM (SELECT t.user_id, t.value, t.n
              FROM generate_series(p_first, p_last, interval '1 day') g(day)
              CROSS JOIN LATERAL (
                  SELECT w.user_id, w.steps::double precision AS value,
                         row_number() OVER (ORDER BY w.steps DESC, w.distance DESC, w.user_id) AS n
                  FROM private.world_days w
                  WHERE w.date = g.day::date AND w.steps IS NOT NULL
                  ORDER BY w.steps DESC, w.distance DESC, w.user_id LIMIT depth) t
              WHERE p_rank_by <> 'distance'
              UNION ALL
              SELECT t.user_id, t.value, t.n
              FROM generate_series(p_first, p_last, interval '1 day') g(day)
              CROSS JOIN LATERAL (
                  SELECT w.user_id, w.distance AS value,
                         row_number() OVER (ORDER BY w.distance DESC, w.steps DESC, w.user_id) AS n
                  FROM private.world_days w
                  WHERE w.date = g.day::date AND w.steps IS NOT NULL
                  ORDER BY w.distance DESC, w.steps DESC, w.user_id LIMIT depth) t
              WHERE p_rank_by = 'distance') r;
        EXIT WHEN complete;
        -- The p_limit-th best total of those read; none while fewer were read.
        SELECT min(c.value) INTO cut
        FROM (SELECT CASE WHEN p_rank_by = 'distance' THEN sum(w.distance) ELSE sum(w.steps) END AS value
              FROM unnest(users) u(id)
              JOIN private.world_days w ON w.user_id = u.id AND w.date BETWEEN p_first AND p_last
              WHERE w.steps IS NOT NULL
              GROUP BY u.id
              ORDER BY 1 DESC LIMIT p_limit) c
        HAVING count(*) = p_limit;
        EXIT WHEN cut > bound;
        depth := depth * 2;
    END LOOP;
    RETURN QUERY
    SELECT w.user_id, sum(w.steps)::bigint, sum(w.distance)
    FROM unnest(coalesce(users, '{}')) u(id)
    JOIN private.world_days w ON w.user_id = u.id AND w.date BETWEEN p_first AND p_last
    WHERE w.steps IS NOT NULL
    GROUP BY w.user_id;
END
$$;
REVOKE EXECUTE ON FUNCTION private.world_range_top(date, date, text, integer) FROM PUBLIC, anon, authenticated;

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
        SELECT c.user_id, c.steps, c.distance FROM private.world_range_top(first_day, last_day, mode, row_cap) c
        WHERE board IS NULL AND first_day < last_day AND first_day <> date_trunc('month', last_day)::date
        UNION ALL
        SELECT c.user_id, c.steps, c.distance FROM private.summed_board(board, first_day, last_day) c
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
