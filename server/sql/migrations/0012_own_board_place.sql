-- The caller's own place on a board, for a member below the page a board answers (its first 100): the rank and
-- figures that get_trodboard would give the caller's row, ranked the same way, or no row when the caller has none
-- on that board. Only the caller's own row ever comes back. The world board's day and month to date count the
-- members ahead in the running totals' indexes, so the answer costs the rank, not the board.
CREATE FUNCTION public.get_trodboard_own_row(p_date text, p_rank_by text, p_group_id text DEFAULT NULL,
                                             p_start_date text DEFAULT NULL)
    RETURNS TABLE (rank bigint, user_id uuid, display_name text, avatar_url text, country_code text, steps bigint,
                   distance double precision)
    LANGUAGE plpgsql STABLE SECURITY DEFINER
    SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    me uuid := private.require_uid();
    the_day date := private.day(p_date, 'p_date');
    from_day date := CASE WHEN p_start_date IS NULL THEN the_day ELSE private.day(p_start_date, 'p_start_date') END;
    mode text := private.rank_by(p_rank_by);
    board uuid := CASE WHEN p_group_id IS NULL THEN NULL ELSE private.uuid_param(p_group_id, 'p_group_id') END;
    month_start date := date_trunc('month', the_day)::date;
    my_steps bigint;
    my_distance double precision;
    ahead bigint;
BEGIN
    IF from_day > the_day OR the_day - from_day > 30 THEN
        RAISE EXCEPTION 'invalid_day: p_start_date' USING ERRCODE = '22023';
    END IF;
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
            WHERE w.date = the_day AND w.steps IS NOT NULL AND w.distance >= my_distance
              AND (w.distance > my_distance OR w.steps > my_steps OR (w.steps = my_steps AND w.user_id < me));
        ELSE
            SELECT count(*) INTO ahead FROM private.world_days w
            WHERE w.date = the_day AND w.steps IS NOT NULL AND w.steps >= my_steps
              AND (w.steps > my_steps OR w.distance > my_distance OR (w.distance = my_distance AND w.user_id < me));
        END IF;
    ELSIF board IS NULL AND from_day = month_start THEN
        -- The world board's month to date: the members with a row of that day hold their totals up to it, and
        -- those whose last upload of the month came before it hold the month's.
        SELECT w.month_steps, w.month_distance INTO my_steps, my_distance FROM private.world_days w
        WHERE w.user_id = me AND w.date = the_day;
        IF NOT FOUND THEN
            SELECT m.steps, m.distance INTO my_steps, my_distance FROM private.world_months m
            WHERE m.user_id = me AND m.month = month_start AND m.last_day < the_day;
            IF NOT FOUND THEN
                RETURN;
            END IF;
        END IF;
        IF mode = 'distance' THEN
            SELECT (SELECT count(*) FROM private.world_days w
                    WHERE w.date = the_day AND w.month_distance >= my_distance
                      AND (w.month_distance > my_distance OR w.month_steps > my_steps
                           OR (w.month_steps = my_steps AND w.user_id < me)))
                 + (SELECT count(*) FROM private.world_months m
                    WHERE m.month = month_start AND m.last_day < the_day AND m.distance >= my_distance
                      AND (m.distance > my_distance OR m.steps > my_steps OR (m.steps = my_steps AND m.user_id < me)))
            INTO ahead;
        ELSE
            SELECT (SELECT count(*) FROM private.world_days w
                    WHERE w.date = the_day AND w.month_steps >= my_steps
                      AND (w.month_steps > my_steps OR w.month_distance > my_distance
                           OR (w.month_distance = my_distance AND w.user_id < me)))
                 + (SELECT count(*) FROM private.world_months m
                    WHERE m.month = month_start AND m.last_day < the_day AND m.steps >= my_steps
                      AND (m.steps > my_steps OR m.distance > my_distance
                           OR (m.distance = my_distance AND m.user_id < me)))
            INTO ahead;
        END IF;
    ELSE
        -- A group's board (its members' own rows), or a world range that starts inside a month (the app asks
        -- for none): ranked whole, as get_trodboard ranks it.
        SELECT r.rank - 1, r.steps, r.distance INTO ahead, my_steps, my_distance
        FROM (SELECT row_number() OVER (ORDER BY
                         CASE WHEN mode = 'distance' THEN c.distance ELSE c.steps END DESC,
                         CASE WHEN mode = 'distance' THEN c.steps ELSE c.distance END DESC,
                         c.user_id) AS rank,
                     c.user_id, c.steps, c.distance
              FROM private.summed_board(board, from_day, the_day) c) r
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

GRANT EXECUTE ON FUNCTION public.get_trodboard_own_row(text, text, text, text) TO authenticated;
